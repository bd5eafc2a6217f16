/*
 * Plays timelines over a small scene and checks what each moment looks like: positions, active
 * state, calls, animation and sound. Stage builds the scene and sets up the director through
 * SceneFile, so a faulty timeline is refused while the Stage is being constructed. A test then
 * calls Play and moves the world on by frames or seconds. Bell records the calls it gets in order,
 * each with the walker's x, which shows both how often a key fired and what the scene was like
 * when it did.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "platform/SceneFile.hpp"
#include "platform/Time.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/timeline/TimelineDirector.hpp"

namespace vb::test {
namespace {

// Notes each ring with where the walker stood at that moment.
class Bell : public Component {
  public:
    struct Ring {
        int argument;
        float walkerX;
    };
    std::vector<Ring> rings;
    Ref<GameObject> walker;

    // The onStopped entry in the hold test finds DoRing by this name, so the two must change
    // together.
    void Describe(Fields& f) override { f.Operation("Ring", &Bell::DoRing); }
    void DoRing(int argument) {
        // With no walker -1 is noted, which lies outside the 0 to 4 the tests expect of the walk
        // and so cannot pass for a real position.
        rings.push_back({argument, walker ? walker->transform().LocalPosition().x : -1.0f});
    }
};

// One world with the objects the test timelines bind.
struct Stage {
    explicit Stage(const char* timeline = "Walk", const char* extra = "{}") {
        GameObject& walkerObject = w.Make("Walker");
        // A place off the walk's path, so a test can tell a walker put back by stopping from one
        // left at (4, 0).
        walkerObject.transform().SetLocalPosition({-9, -9});
        walker = &walkerObject;
        lamp = &w.Make("Lamp");
        GameObject& bellObject = w.Make("Bell");
        bell = &bellObject.AddComponent<Bell>();
        bell->walker = walker;
        bellObject.AddComponent<AudioSource>();
        GameObject& doorObject = w.Make("Door");
        door = &doorObject.AddComponent<Animator>();
        door->SetController("TestDoor");
        GameObject& directorObject = w.Make("Director");
        // A second Bell, on the director's own object: it has one ring right after Play and two
        // once the timeline has run to its end.
        own = &directorObject.AddComponent<Bell>();
        own->walker = walker;
        director = &directorObject.AddComponent<TimelineDirector>();
        Json fields = {
            {"timeline", timeline},
            {"bindings",
             {{"Walker", "Walker"}, {"Lamp", "Lamp"}, {"Bell", "Bell"}, {"Door", "Door"}}}};
        // An entry in `extra` with the name of a default takes its place; "{}" leaves the defaults
        // as they are.
        fields.update(Json::parse(extra));
        // "stage" becomes the start of a refusal's message, which the last test checks.
        SceneFile::ApplyFields(*director, fields, "stage");
        w.Step();
    }
    // Runs frames of `dt` real seconds until the director's time reaches `t`.
    void RunTo(float t, double dt) {
        while (director->IsPlaying() && director->Time() < t - 1e-4f) w.engine.Frame(dt);
    }

    // Declared before `w`, so the overlay is in place before the world is built and goes only
    // after the world is destroyed.
    ScopedAssetOverlay assets{std::filesystem::path(__FILE__).parent_path() / "data"};
    TestWorld w;
    GameObject* walker;
    GameObject* lamp;
    Bell* bell;
    Bell* own;
    Animator* door;
    TimelineDirector* director;
};

// The sound key set this clip and volume and started the source.
bool Played(const AudioSource& source) {
    return source.clip.name == "fx/1" && source.volume == 0.5f && source.Voice() != 0;
}

TEST(Timeline, TheSceneAtAMomentIsTheSameWhateverTheFrameRate) {
    struct Seen {
        Vec2 position;
        float rotation;
        bool lamp;
        std::size_t rings;
        bool doorOpen;
        bool soundStarted;
    };
    const auto look = [](Stage& s) {
        return Seen{s.walker->transform().LocalPosition(),
                    s.walker->transform().LocalRotation(),
                    s.lamp->ActiveSelf(),
                    s.bell->rings.size(),
                    s.door->GetBool("isOpen"),
                    Played(*s.bell->GetComponent<AudioSource>())};
    };
    // One list for each frame length: runs[0] at 50 frames a second, runs[1] at 20.
    std::vector<std::vector<Seen>> runs;
    for (const double dt : {1.0 / 50.0, 1.0 / 20.0}) {
        Stage s;
        s.director->Play();
        // Play shows the first moment at once, with its keys at 0.
        EXPECT_EQ(s.walker->transform().LocalPosition(), (Vec2{0, 0}));
        EXPECT_FALSE(s.lamp->ActiveSelf());
        ASSERT_EQ(s.own->rings.size(), 1u);
        std::vector<Seen> seen;
        // Each moment is a whole number of frames at both rates (0.5 s is 25 or 10, 1.1 s is 55 or
        // 22, 1.6 s is 80 or 32), so both runs are looked at in the same place. A moment such as
        // 0.51 would stop them at different times and the comparison below would fail.
        for (const float t : {0.5f, 1.1f, 1.6f}) {
            s.RunTo(t, dt);
            seen.push_back(look(s));
        }
        // The bell rang once, with the walker where it stands at 1 s (half way).
        ASSERT_EQ(s.bell->rings.size(), 1u);
        EXPECT_EQ(s.bell->rings[0].argument, 3);
        EXPECT_NEAR(s.bell->rings[0].walkerX, 2.0f, 1e-4f);
        while (s.director->IsPlaying()) s.w.engine.Frame(dt);
        // This stage names no end behaviour, and the walker stays where the walk ended.
        EXPECT_NEAR(s.walker->transform().LocalPosition().x, 4.0f, 1e-5f);
        ASSERT_EQ(s.own->rings.size(), 2u);
        EXPECT_EQ(s.own->rings[1].argument, 9);
        EXPECT_NEAR(s.own->rings[1].walkerX, 4.0f, 1e-5f);
        EXPECT_EQ(s.w.engine.ErrorCount(), 0);
        runs.push_back(seen);
    }
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        const Seen& a = runs[0][i];
        const Seen& b = runs[1][i];
        EXPECT_NEAR(a.position.x, b.position.x, 1e-4f) << i;
        EXPECT_NEAR(a.rotation, b.rotation, 1e-3f) << i;
        EXPECT_EQ(a.lamp, b.lamp) << i;
        EXPECT_EQ(a.rings, b.rings) << i;
        EXPECT_EQ(a.doorOpen, b.doorOpen) << i;
        EXPECT_EQ(a.soundStarted, b.soundStarted) << i;
    }
    // At 0.5 s of 2 the eased walk has covered 0.25² × (3 - 0.5) of its 4 units.
    EXPECT_NEAR(runs[0][0].position.x, 4 * 0.15625f, 1e-4f);
    // The lamp comes on between 0.5 s and 1.1 s; the door and the sound follow between 1.1 s and
    // 1.6 s.
    EXPECT_FALSE(runs[0][0].lamp);
    EXPECT_TRUE(runs[0][1].lamp);
    EXPECT_FALSE(runs[0][1].doorOpen);
    EXPECT_TRUE(runs[0][2].doorOpen);
    EXPECT_FALSE(runs[0][1].soundStarted);
    EXPECT_TRUE(runs[0][2].soundStarted);
}

TEST(Timeline, RealTimePlaysWhileTheClockIsStoppedAndGameTimeWaits) {
    for (const char* mode : {"RealTime", "GameTime"}) {
        Stage s("Walk", (std::string(R"({"updateMode": ")") + mode + "\"}").c_str());
        // The scale belongs to Time and not to the stage, so it is set back to 1 at the end of
        // each round; otherwise the stopped clock would carry over into whatever runs next.
        Time::SetTimeScale(0.0f);
        s.director->Play();
        // Just past the key at 1 s, so real time must have rung the bell once.
        s.w.StepSeconds(1.05);
        if (std::string(mode) == "RealTime") {
            EXPECT_NEAR(s.director->Time(), 1.05f, 0.02f);
            EXPECT_EQ(s.bell->rings.size(), 1u);
        } else {
            EXPECT_EQ(s.director->Time(), 0.0f);
            EXPECT_TRUE(s.director->IsPlaying());
        }
        Time::SetTimeScale(1.0f);
    }
}

TEST(Timeline, HoldKeepsTheLastMomentStopPutsTheSceneBack) {
    // Shared by both blocks: 1 after the Hold run, 2 after the Stop run, so each ending tells its
    // listener exactly once.
    int told = 0;
    {
        Stage s("Walk", R"({"endBehaviour": "Hold",
            "onStopped": [{"target": "Bell", "operation": "Ring", "argument": 5}]})");
        s.director->AddStoppedListener(*s.own, [&] { ++told; });
        s.director->Play();
        s.w.StepSeconds(2.5);
        EXPECT_FALSE(s.director->IsPlaying());
        EXPECT_EQ(told, 1);
        ASSERT_EQ(s.bell->rings.size(), 2u);  // the key at 1 s, then the scene's binding
        EXPECT_EQ(s.bell->rings[1].argument, 5);
        EXPECT_EQ(s.walker->transform().LocalPosition(), (Vec2{4, 0}));
        EXPECT_TRUE(s.lamp->ActiveSelf());
        // 2.5 s were stepped, but the time stays at the timeline's length of 2 s.
        EXPECT_FLOAT_EQ(s.director->Time(), 2.0f);
    }
    {
        Stage s("Walk", R"({"endBehaviour": "Stop"})");
        s.director->AddStoppedListener(*s.own, [&] { ++told; });
        s.director->Play();
        s.w.StepSeconds(2.5);
        EXPECT_FALSE(s.director->IsPlaying());
        EXPECT_EQ(told, 2);
        EXPECT_EQ(s.walker->transform().LocalPosition(), (Vec2{-9, -9}));
        EXPECT_EQ(s.walker->transform().LocalRotation(), 0.0f);
        EXPECT_TRUE(s.lamp->ActiveSelf());  // it was on before the timeline switched it off
        // The key at the end still rings before the scene is put back.
        EXPECT_EQ(s.own->rings.size(), 2u);
    }
}

TEST(Timeline, PauseHoldsPlayGoesOnStopEndsEarlyAndSwitchingTheDirectorOffStopsIt) {
    Stage s;
    s.director->Play();
    s.w.StepSeconds(0.5);
    s.director->Pause();
    const float at = s.director->Time();
    const Vec2 where = s.walker->transform().LocalPosition();
    s.w.StepSeconds(1.0);
    EXPECT_FALSE(s.director->IsPlaying());
    EXPECT_TRUE(s.director->IsPaused());
    EXPECT_EQ(s.director->Time(), at);
    EXPECT_EQ(s.walker->transform().LocalPosition(), where);
    s.director->Play();
    s.w.Step();
    // Going on from the pause gives a little more than 0.5 s; starting over would give about one
    // frame, which is less than `at`.
    EXPECT_GT(s.director->Time(), at);

    s.director->Stop();
    EXPECT_FALSE(s.director->IsPlaying());
    EXPECT_EQ(s.walker->transform().LocalPosition(), (Vec2{-9, -9}));
    EXPECT_EQ(s.bell->rings.size(), 0u);  // the ring at 1 s never came

    s.director->Play();
    // After Stop, unlike after Pause, Play begins again from 0.
    EXPECT_EQ(s.director->Time(), 0.0f);
    s.w.StepSeconds(0.3);
    // Switching the object off has the same effect as Stop: playing ends and the walker is back at
    // its place from before Play.
    s.director->gameObject().SetActive(false);
    EXPECT_FALSE(s.director->IsPlaying());
    EXPECT_EQ(s.walker->transform().LocalPosition(), (Vec2{-9, -9}));
    s.director->Play();  // switched off, it plays nothing
    EXPECT_FALSE(s.director->IsPlaying());
    EXPECT_EQ(s.walker->transform().LocalPosition(), (Vec2{-9, -9}));
    EXPECT_EQ(s.w.engine.ErrorCount(), 0);
}

TEST(Timeline, ABadTimelineOrBindingIsRefusedNamingTheFileTheTrackAndTheField) {
    const struct {
        const char* timeline;
        // Pieces expected in the refusal's message. Faults in the timeline itself name its file;
        // for those in what it is bound to, the track and the object or controller are looked for.
        std::vector<std::string> mentions;
    } cases[] = {
        {"BadType", {"BadType.json", "track 0", "unknown track type \"Teleport\""}},
        {"BadKeyField",
         {"BadKeyField.json", "track 0 (Transform)", "field \"position\"", "item 0",
          "unknown field \"easing\""}},
        {"BadOrder", {"BadOrder.json", "track 0 (Activation)", "key 1 is earlier than key 0"}},
        {"BadLength", {"BadLength.json", "lies after the length"}},
        {"BadJson", {"BadJson.json:2:"}},
        {"Missing", {"no timeline named \"Missing\""}},
        {"BadBinding", {"track 0 (Signal)", "\"Nobody\"", "\"bindings\" does not name"}},
        {"BadOperation", {"track 0 (Signal)", "\"Bell\"", "operation \"Shout\""}},
        {"BadParameter", {"track 0 (Animator)", "\"TestDoor\"", "no trigger \"isOpen\""}},
    };
    for (const auto& c : cases) {
        // The exception leaves Stage's constructor, so the lambda never gets a finished stage; the
        // members already built, `w` and then `assets`, are still destroyed before the next case.
        const std::string what =
            ExpectRefused<AssetError>([&] { Stage s(c.timeline); }, c.mentions, c.timeline);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the name given to ApplyFields.
        EXPECT_EQ(what.rfind("stage: ", 0), 0u) << what;
    }
}

}  // namespace
}  // namespace vb::test
