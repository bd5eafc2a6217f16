/*
 * Drives AudioSource components inside a TestWorld and checks them from two sides: what a source
 * says of itself (playing, paused, clock position) and which events the audio system's recorder
 * holds for its voice. A test typically builds a source through the fixture, calls Play, Pause or
 * Stop, steps the world's time, then compares the two. The order of events matters as much as
 * their presence, because many checks look at the last one or at the whole sequence. Later tests
 * take in the layers around a source: object lifetime, scene fields, the world dump and a change
 * of device.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Refusal.hpp"
#include "StrictLog.hpp"
#include "TestWorld.hpp"
#include "platform/Dump.hpp"
#include "platform/Log.hpp"
#include "platform/SceneFile.hpp"
#include "platform/Time.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace vb::test {
namespace {

using Kind = SoundEvent::Kind;

// Three clips of our own: "blip" (0.1 s), "tone" (0.5 s) and "hum" (a
// looping 2 s bar).
class AudioSourceTest : public ::testing::Test {
  protected:
    // The data folder is found next to this source file through __FILE__, so the tests do not
    // depend on the directory they are run from.
    AudioSourceTest() : assets_(std::filesystem::path(__FILE__).parent_path() / "data") {}

    // Each object made here is named "Speaker"; a test that must tell sources apart by name has to
    // rename one. The returned reference is good only while its object lives.
    AudioSource& MakeSource(const std::string& clip, float volume = 1.0f, bool loop = false) {
        auto& s = w.Make("Speaker").AddComponent<AudioSource>();
        s.clip = AudioClip(clip);
        s.volume = volume;
        s.loop = loop;
        return s;
    }
    AudioSystem& audio() { return w.engine.GetSystem<AudioSystem>(); }
    // Looks up events by the voice the source has now. Once a source has moved to another voice,
    // events under the earlier one no longer show up here, so tests that cross such a change keep
    // the VoiceId themselves.
    std::vector<Kind> KindsOf(const AudioSource& s) {
        std::vector<Kind> kinds;
        for (const SoundEvent& e : audio().Recorder()->EventsOf(s.Voice())) kinds.push_back(e.kind);
        return kinds;
    }

    // Declared before the world so that it is constructed first and destroyed last: the asset root
    // is in place for the world's whole life.
    ScopedAssetRoot assets_;
    TestWorld w;
};

TEST_F(AudioSourceTest, PlayStartsTheClipAtTheSourceVolumeAndEndsAfterItsLength) {
    AudioSource& s = MakeSource("blip", 0.4f);
    s.Play();
    const auto events = audio().Recorder()->EventsOf(s.Voice());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Play);
    EXPECT_EQ(events[0].clip, "blip");
    EXPECT_FLOAT_EQ(events[0].volume, 0.4f);
    EXPECT_FALSE(events[0].loop);
    EXPECT_TRUE(s.IsPlaying());

    w.StepSeconds(0.05);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.05, 0.02);
    w.StepSeconds(0.1);
    // 0.05 + 0.1 = 0.15 s have passed, beyond the 0.1 s of "blip", and nobody called Stop.
    EXPECT_FALSE(s.IsPlaying()) << "a one-shot clip stops by itself";
}

TEST_F(AudioSourceTest, ANewPlayCutsTheClipBeforeOnTheSameSource) {
    AudioSource& s = MakeSource("tone");
    s.Play();
    w.StepSeconds(0.2);
    s.clip = AudioClip("blip");
    s.volume = 0.5f;
    s.Play();
    // The replay shows up as a second Play on the same voice, with no Stop between the two.
    EXPECT_EQ(KindsOf(s), (std::vector<Kind>{Kind::Play, Kind::Play}));
    EXPECT_EQ(audio().Recorder()->EventsOf(s.Voice()).back().clip, "blip");
    EXPECT_NEAR(s.Time(), 0.0, 1e-9) << "the new clip starts from its beginning";
    // The source now ends with the short clip, not the long one.
    w.StepSeconds(0.15);
    // Only 0.2 + 0.15 = 0.35 s have passed since the first Play, so "tone" with its 0.5 s would
    // still be sounding if its end had been kept.
    EXPECT_FALSE(s.IsPlaying());

    // Each source is its own voice: another one does not cut this one.
    AudioSource& other = MakeSource("tone");
    s.Play();
    other.Play();
    EXPECT_NE(other.Voice(), s.Voice());
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndUnPauseGoesOnFromThere) {
    AudioSource& s = MakeSource("tone");
    s.Play();
    w.StepSeconds(0.1);
    s.Pause();
    const double heldAt = s.Time();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsPaused());
    w.StepSeconds(1.0);  // longer than the clip: a paused clip does not run out
    EXPECT_DOUBLE_EQ(s.Time(), heldAt);
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    w.StepSeconds(0.1);
    EXPECT_NEAR(s.Time(), heldAt + 0.1, 0.02);

    // Play on a paused source starts the clip over.
    s.Pause();
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.0, 1e-9);
    // Play on a paused source goes straight to Play, without a Resume or a Stop before it.
    EXPECT_EQ(KindsOf(s),
              (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume, Kind::Pause, Kind::Play}));
    // Stop ends it; stopping or pausing again asks nothing more of the device.
    s.Stop();
    s.Stop();
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(KindsOf(s).back(), Kind::Stop);
    // The five events above plus one Stop make six; the second Stop and the Pause after it added
    // none.
    EXPECT_EQ(KindsOf(s).size(), 6u);
}

TEST_F(AudioSourceTest, LoopingClipPlaysOnUntilStopped) {
    AudioSource& s = MakeSource("hum", 1.0f, true);
    s.Play();
    EXPECT_TRUE(audio().Recorder()->EventsOf(s.Voice())[0].loop);
    w.StepSeconds(5.0);  // two and a half times round the bar
    EXPECT_TRUE(s.IsPlaying());
    // The clock wraps with the loop: 5.0 s less two rounds of 2 s leaves 1.0 s.
    EXPECT_NEAR(s.Time(), 1.0, 0.05);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesReachTheDeviceAtTheEndOfTheFrameClamped) {
    AudioSource& s = MakeSource("hum", 0.2f, true);
    s.Play();
    w.Step();
    s.volume = 0.7f;
    w.Step();
    s.volume = 1.5f;
    w.Step();
    w.Step();  // unchanged: nothing more is sent
    std::vector<float> sent;
    for (const SoundEvent& e : audio().Recorder()->EventsOf(s.Voice()))
        if (e.kind == Kind::Volume) sent.push_back(e.volume);
    // The starting 0.2 is absent because the Play event already carried it, and 1.5 arrives as
    // 1.0. The last step adds no second 1.0 although the field still holds 1.5.
    EXPECT_EQ(sent, (std::vector<float>{0.7f, 1.0f}));
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhileTheGameIsPaused) {
    AudioSource& s = MakeSource("blip");
    Time::SetTimeScale(0.0f);
    s.Play();
    w.StepSeconds(0.2);
    EXPECT_FALSE(s.IsPlaying()) << "the clip ran out although the game clock stood still";
    // The time scale is not a member of this fixture, so it is put back by hand. The check above
    // is an EXPECT, which lets the test run on to this line even when it fails.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, LostFocusHoldsEverySourceAndLeavesOwnPausesAlone) {
    AudioSource& music = MakeSource("hum", 1.0f, true);
    AudioSource& effect = MakeSource("tone");
    music.Play();
    effect.Play();
    // Paused by its own call before the device-wide pause, so that the resume below has a source
    // it must not wake.
    effect.Pause();
    w.StepSeconds(0.1);
    const double musicAt = music.Time();

    audio().SetPaused(true);
    w.StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(music.Time(), musicAt) << "the source clocks hold with the device";
    audio().SetPaused(false);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(effect.IsPaused()) << "a source paused on its own stays paused";

    std::vector<Kind> deviceWide;
    // Events for the whole device are recorded under voice 0, apart from those of single sources.
    for (const SoundEvent& e : audio().Recorder()->Events())
        if (e.voice == 0) deviceWide.push_back(e.kind);
    EXPECT_EQ(deviceWide, (std::vector<Kind>{Kind::PauseAll, Kind::ResumeAll}));
}

TEST_F(AudioSourceTest, DeactivatingStopsDestroyingReleasesPlayOnAwakeStartsWhenLive) {
    // A looping clip is needed here: a one-shot would sound on after its object is deactivated.
    AudioSource& s = MakeSource("hum", 1.0f, true);
    s.Play();
    GameObject& speaker = s.gameObject();
    // Kept now because the source is gone after Destroy, while the recorder can still be asked by
    // voice.
    const VoiceId voice = s.Voice();
    speaker.SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    s.Play();  // a source that is not live stays silent
    EXPECT_FALSE(s.IsPlaying());

    s.playOnAwake = true;
    speaker.SetActive(true);
    EXPECT_TRUE(s.IsPlaying());

    Destroy(speaker);
    w.Step();
    const auto events = audio().Recorder()->EventsOf(voice);
    EXPECT_EQ(events.back().kind, Kind::Release);
}

TEST_F(AudioSourceTest, AOneShotOutlivesItsObjectPutAwayUntilItsEndButNotTheScene) {
    // "tone" lasts 0.5 s; its object is put away 0.1 s in, as a pooled round is.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        AudioSource& s = MakeSource("tone");
        GameObject& speaker = s.gameObject();
        s.Play();
        const VoiceId voice = s.Voice();
        w.StepSeconds(0.1);
        if (destroy) {
            Destroy(speaker);
        } else {
            speaker.SetActive(false);
        }
        w.Step();
        EXPECT_EQ(audio().Recorder()->EventsOf(voice).back().kind, Kind::Play)
            << "still sounding";
        // About 0.1 + 0.3 s plus one frame have passed, still short of 0.5 s; the next 0.15 s
        // carry it past the end.
        w.StepSeconds(0.3);
        EXPECT_EQ(audio().Recorder()->EventsOf(voice).back().kind, Kind::Play);
        w.StepSeconds(0.15);
        EXPECT_EQ(audio().Recorder()->EventsOf(voice).back().kind, Kind::Release)
            << "let go once run out";
        // After Destroy the references s and speaker must not be used again, so only the
        // deactivated object goes on.
        if (destroy) continue;

        // Back from the pool, it plays on a voice of its own.
        speaker.SetActive(true);
        s.Play();
        EXPECT_NE(s.Voice(), voice);
        EXPECT_TRUE(s.IsPlaying());
        Destroy(speaker);
        w.Step();
    }

    // A loop stops at once, and a scene's sounds end when the next is built.
    AudioSource& hum = MakeSource("hum", 1.0f, true);
    AudioSource& tone = MakeSource("tone");
    hum.Play();
    tone.Play();
    const VoiceId humVoice = hum.Voice(), toneVoice = tone.Voice();
    hum.gameObject().SetActive(false);
    tone.gameObject().SetActive(false);
    EXPECT_EQ(audio().Recorder()->EventsOf(humVoice).back().kind, Kind::Stop);
    EXPECT_EQ(audio().Recorder()->EventsOf(toneVoice).back().kind, Kind::Play);
    audio().SceneBuilt(w.engine.ActiveScene());
    // No time was stepped since Play, so the clip cannot have run out: the release comes from
    // SceneBuilt alone.
    EXPECT_EQ(audio().Recorder()->EventsOf(toneVoice).back().kind, Kind::Release);
}

TEST_F(AudioSourceTest, AComponentWakingFirstMayPlayTheSourceBesideIt) {
    // Plays its object's source as soon as it is created.
    struct Starter : Component {
        void OnCreate() override { GetComponent<AudioSource>()->Play(); }
    };
    // Created dormant so that both components and the clip are in place before anything wakes.
    // Starter is added first, so its OnCreate calls Play on a source that has not woken yet.
    GameObject& o = w.engine.CreateDormant(w.engine.ActiveScene(), "Jukebox");
    o.AddComponent<Starter>();
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = AudioClip("hum");
    w.engine.Wake({&o});
    EXPECT_TRUE(s.IsPlaying());

    // A disabled source stays silent.
    s.Stop();
    s.SetEnabled(false);
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, AClipMissingItsRecipeStopsTheSourceAndLogs) {
    const test::ExpectLoggedError missing("no/such/clip");
    AudioSource& s = MakeSource("tone");
    s.Play();
    s.clip = AudioClip("no/such/clip");
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    // The failed Play also ends the "tone" that was sounding, rather than leaving the old clip
    // running.
    EXPECT_EQ(KindsOf(s).back(), Kind::Stop);
    EXPECT_EQ(missing.Count(), 1);
}

TEST_F(AudioSourceTest, TheDumpListsEverySoundStartedNotOnlyEachSourcesLast) {
    AudioSource& a = MakeSource("blip");
    a.gameObject().SetName("Door");
    AudioSource& b = MakeSource("hum", 1.0f, true);
    w.Step();
    a.Play();
    w.Step(2);
    a.clip = AudioClip("tone");
    a.Play();
    b.Play();
    const Json played = DumpWorld(w.engine)["sounds"]["played"];
    // Read after the plays with no step in between, so it is the frame of the last two; the first
    // play came two steps earlier.
    const auto frame = static_cast<std::uint64_t>(w.engine.clock().frame);
    EXPECT_EQ(played, (Json{{{"frame", frame - 2}, {"source", "Door"}, {"clip", "blip"}},
                            {{"frame", frame}, {"source", "Door"}, {"clip", "tone"}},
                            {{"frame", frame}, {"source", "Speaker"}, {"clip", "hum"}}}));

    // A long run keeps the latest and counts what it let go.
    for (std::size_t i = 0; i < AudioSystem::kPlayedKept; ++i) a.Play();
    const Json sounds = DumpWorld(w.engine)["sounds"];
    EXPECT_EQ(sounds["played"].size(), AudioSystem::kPlayedKept);
    // Three plays above and kPlayedKept more in the loop: the three oldest are pushed out.
    EXPECT_EQ(sounds["dropped"], 3);
    EXPECT_EQ(sounds["played"].back()["clip"], "tone");
}

TEST_F(AudioSourceTest, ScenesSetClipsAndListsOfClipsByName) {
    // A component with a list of clips, as a sound service would have.
    struct Playlist : Component {
        std::vector<AudioClip> clips;
        void Describe(Fields& f) override { f("clips", clips); }
    };
    Playlist& list = w.Make("Playlist").AddComponent<Playlist>();
    SceneFile::ApplyFields(list, Json{{"clips", {"blip", "hum", nullptr}}}, "Playlist");
    ASSERT_EQ(list.clips.size(), 3u);
    EXPECT_EQ(list.clips[1].name, "hum");
    // The null entry in the list becomes an empty clip that tests false; it keeps its place, hence
    // the size of 3.
    EXPECT_FALSE(list.clips[2]);
    EXPECT_NEAR(list.clips[1].Length(), 2.0, 1e-4);

    AudioSource& s = MakeSource("");
    SceneFile::ApplyFields(s, Json{{"clip", "tone"}, {"volume", 0.3}, {"loop", true}}, "Speaker");
    EXPECT_EQ(s.clip.name, "tone");
    // An unknown clip is refused with an exception when fields are applied, unlike Play, which
    // logs the error and stops the source.
    ExpectRefused<SceneError>(
        [&] { SceneFile::ApplyFields(s, Json{{"clip", "fx/nothing"}}, "Speaker"); },
        {"\"clip\"", "fx/nothing"}, "a clip with no recipe");
}

TEST_F(AudioSourceTest, ANewDeviceTakesOverTheSourcesThatAreSounding) {
    AudioSource& s = MakeSource("hum", 0.6f, true);
    s.Play();
    auto fresh = std::make_unique<SilentSoundDevice>();
    // The reference is taken before the pointer is moved away; it stays valid as long as the audio
    // system keeps the device.
    SilentSoundDevice& device = *fresh;
    audio().SetDevice(std::move(fresh));
    // The new device starts with no events, so the single one comes from the takeover and must
    // carry the clip, volume and loop flag of the running source. ASSERT guards the indexing
    // below.
    ASSERT_EQ(device.Events().size(), 1u);
    EXPECT_EQ(device.Events()[0].clip, "hum");
    EXPECT_FLOAT_EQ(device.Events()[0].volume, 0.6f);
    EXPECT_TRUE(device.Events()[0].loop);
}

}  // namespace
}  // namespace vb::test
