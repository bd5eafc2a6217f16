/*
 * Plays a test clip inside a small drawn world and reads back what it leaves there: pixels, shown
 * texts, the state of the music, the player's clock and a count of end notifications. The fixture
 * wires a player, a sound source and a probe through scene fields; its tests then play, pause,
 * stop or skip and step time between checks. The last test uses no fixture and feeds malformed
 * clip descriptions to the parser.
 */
#include <gtest/gtest.h>

#include "../LogLines.hpp"
#include "Refusal.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/SceneFile.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiWorld.hpp"
#include "platform/video/VideoPlayer.hpp"

namespace vb::test {
namespace {

class VideoProbe : public Component {
  public:
    int ended = 0;
    // The onEnded binding made in the fixture finds Ended() by this operation name, so the two
    // strings must stay the same.
    void Describe(Fields& f) override { f.Operation("Ended", &VideoProbe::Ended); }
    void Ended() { ++ended; }
};
VB_COMPONENT(VideoProbe);

// A 100 x 100 window with one full-screen player of the test clip.
class Video : public ::testing::Test {
  protected:
    Video() {
        // The reference size equals the screen size, so one canvas unit is one pixel. Anchors from
        // (0, 0) to (1, 1) with a zero size then stretch the player over all 100 x 100 of them.
        w.canvas.referenceResolution = {100, 100};
        GameObject& o = w.Element("Player", {}, {0, 0});
        auto* rt = o.GetComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        music = &o.AddComponent<AudioSource>();
        probe = &w.world.Make("Ended").AddComponent<VideoProbe>();
        player = &o.AddComponent<VideoPlayer>();
        // The fields refer to the sound source by its path and to the probe by its object's name,
        // so both objects are made before this call.
        SceneFile::ApplyFields(*player,
                               {{"clip", "Clip"},
                                {"_audioSource", "Canvas/Player"},
                                {"onEnded", {{{"target", "Ended"}, {"operation", "Ended"}}}}},
                               "test");
    }
    void Seconds(double s) { w.world.StepSeconds(s); }

    // Members are built in this order and destroyed in reverse: the test data is in place before
    // the world exists and stays until the world is gone. The pointers below are borrowed from the
    // world, which owns the components.
    ScopedAssetOverlay data{std::filesystem::path(__FILE__).parent_path() / "data"};
    CapturedLog log;
    UiWorld w{{100, 100}, true};
    AudioSource* music = nullptr;
    VideoProbe* probe = nullptr;
    VideoPlayer* player = nullptr;
};

// Time adds up over the whole test: about 0.9 s is still the first card, 1.4 s is the second, and
// 2.1 s is past the end. Changing one wait moves every later check.
TEST_F(Video, CardsFollowTheClockWithTheirTextsMovementAndMusicAndTheEndIsNotified) {
    w.Step();
    EXPECT_EQ(w.Rgb(50, 50), (std::array<int, 3>{0, 0, 0})) << "nothing drawn before Play";
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->clip.name, "music/0");
    // Texts and music are there as soon as Play() returns; the picture is checked only after a
    // step has drawn it.
    EXPECT_EQ(player->shownTexts, std::vector<std::string>{"First"});
    w.Step();
    EXPECT_EQ(w.Rgb(20, 50), (std::array<int, 3>{255, 0, 0})) << "the square starts on the left";
    EXPECT_EQ(w.Rgb(80, 50), (std::array<int, 3>{0, 0, 128}));
    Seconds(0.9);
    EXPECT_EQ(w.Rgb(80, 50), (std::array<int, 3>{255, 0, 0})) << "and moves to the right";
    EXPECT_EQ(w.Rgb(20, 50), (std::array<int, 3>{0, 0, 128}));

    Seconds(0.5);  // the second card, past its fade-in
    EXPECT_EQ(player->shownTexts, std::vector<std::string>{"Second"});
    EXPECT_EQ(w.Rgb(50, 10), (std::array<int, 3>{0, 128, 0}));
    // Only the language changes here, not the card, so the shown text has to be looked up again
    // while its card is on screen.
    w.world.engine.GetSystem<Localization>().SelectLocale(1);
    w.Step();
    EXPECT_EQ(player->shownTexts, std::vector<std::string>{"Второй"});
    EXPECT_EQ(probe->ended, 0);

    Seconds(0.7);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(probe->ended, 1);
    EXPECT_TRUE(player->shownTexts.empty());
    EXPECT_EQ(w.Rgb(50, 10), (std::array<int, 3>{0, 0, 0})) << "an ended clip draws nothing";
    // More time after the end must not notify a second time.
    Seconds(0.5);
    EXPECT_EQ(probe->ended, 1);
    EXPECT_EQ(w.world.engine.ErrorCount(), 0);
}

TEST_F(Video, PauseAndAStoppedGameClockHoldThePictureAndTheMusic) {
    player->Play();
    Seconds(0.5);
    player->Pause();
    const float held = player->time;
    Seconds(1.0);
    // Exact equality is meant: a paused clock must not gain even a fraction of a frame.
    EXPECT_EQ(player->time, held);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_TRUE(music->IsPaused());
    player->Play();  // goes on from there
    EXPECT_TRUE(music->IsPlaying());
    w.Step();
    EXPECT_GT(player->time, held);

    Time::SetTimeScale(0.0f);
    // The player was never paused here; the stopped game clock alone holds both its time and its
    // music.
    const float frozen = player->time;
    Seconds(0.5);
    EXPECT_EQ(player->time, frozen);
    EXPECT_TRUE(music->IsPaused());
    player->realTime = true;  // a video that plays over a paused game
    Seconds(0.25);
    EXPECT_GT(player->time, frozen);
    EXPECT_TRUE(music->IsPlaying());
    // The time scale is set through a static call and does not belong to the fixture, so it is put
    // back.
    Time::SetTimeScale(1.0f);
}

TEST_F(Video, SkipEndsTheClipAtOnceAndStopRewindsQuietly) {
    player->Play();
    Seconds(0.3);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(player->time, 0.0f);
    // Stop() rewinds without notifying, while Skip() below counts as reaching the end and notifies
    // once.
    EXPECT_EQ(probe->ended, 0);

    player->Play();
    Seconds(0.3);
    player->Skip();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(probe->ended, 1);
    player->Skip();
    EXPECT_EQ(probe->ended, 1) << "nothing plays: nothing to skip";
}

// Each row pairs one bad description with a piece of the message it must cause. In the fourth row,
// for example, the card ends at 2 in a clip of length 1.
TEST(VideoClips, AMalformedClipIsRefusedNamingTheProblem) {
    const struct {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"({"length": 1})", "expected {\"length\""},
        {R"({"length": 0, "cards": []})", "\"length\" is a time above 0"},
        {R"({"length": 1, "music": "music/none", "cards": []})", "no sound recipe"},
        {R"({"length": 1, "cards": [{"start": 0.5, "end": 2}]})", "card 0: needs 0 <= start"},
        {R"({"length": 1, "cards": [{"fade": 0.6}]})", "card 0: the fades"},
        {R"({"length": 1, "cards": [{"items": [{"shape": "star"}]}]})", "item 0: a shape is"},
        {R"({"length": 1, "cards": [{"items": [{"key": "a", "shape": "rect"}]}]})",
         "either a text"},
        {R"({"length": 1, "cards": [{"items": [{"key": "a", "speed": 2}]}]})",
         "unknown key \"speed\""},
        {R"({"length": 1, "cards": [{"items": [{"key": "a", "easing": "bounce"}]}]})",
         "easing \"bounce\""},
        {R"({"length": 1, "cards": [{"items": [{"key": "a", "color": "red"}]}]})", "color"},
    };
    for (const auto& c : cases) {
        ExpectRefused<AssetError>([&] { VideoClipData::Parse(Json::parse(c.json), "v.json"); },
                                  {c.problem, "v.json"}, c.json);
    }
    TestWorld w;
    Component& player = w.Make("Player").AddComponent<VideoPlayer>();
    // An unknown clip name is refused when the fields are applied, before anything calls Play().
    EXPECT_THROW(SceneFile::ApplyFields(player, {{"clip", "Nowhere"}}, "test"), AssetError);
}

}  // namespace
}  // namespace vb::test
