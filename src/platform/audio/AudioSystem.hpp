#pragma once
// Sound: owns the sound device and keeps the sources that are sounding in
// step with it (their clocks, their volume), and the one-shot clips of
// sources put away until they have run out (AudioSource.hpp). Until a real device is set the
// engine plays through a SilentSoundDevice, whose record tests read:
//
//   auto& audio = engine.GetSystem<AudioSystem>();
//   audio.Recorder()->EventsOf(source.Voice());
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/audio/SoundDevice.hpp"

namespace vb {

class AudioSource;

class AudioSystem : public System {
  public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // Plays through this device from now on (null: silence again). Sources
    // that are sounding start again on the new device.
    void SetDevice(std::unique_ptr<SoundDevice> device);
    SoundDevice& Device() { return *device_; }
    // The silent device's record, or null while another device plays.
    SilentSoundDevice* Recorder() { return dynamic_cast<SilentSoundDevice*>(device_.get()); }

    // Holds all sound, and the sources' clocks, while the window has lost
    // focus; sources paused on their own stay paused when this lifts.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    void EndOfFrame() override;
    // A scene prepared ahead gets the clips it names made, a few notes at a time.
    void MakeReady(Scene& scene, ScenePreparation& needs) override;
    void SceneBuilt(Scene&) override;

    // Every sound started, oldest first, for the dump and tests: what a
    // player heard, not only what each source holds now. The oldest go once
    // there are more than kPlayedKept.
    struct Played {
        std::uint64_t frame;
        std::string source;  // the object's path
        std::string clip;
    };
    const std::deque<Played>& PlayedSounds() const { return played_; }
    std::uint64_t PlayedSoundsDropped() const { return playedDropped_; }
    static constexpr std::size_t kPlayedKept = 10000;

  private:
    friend class AudioSource;

    VoiceId NewVoice() { return nextVoice_++; }
    void Sounding(AudioSource& source);
    void Started(const AudioSource& source);
    // A voice whose source was put away plays the `seconds` it has left and
    // is released then.
    void RunOut(VoiceId voice, double seconds);
    // True the first time a clip that cannot be played is met: it is told once, not at every
    // play (a broken recipe on a gun would fill the log).
    bool FirstTimeBroken(const std::string& problem) { return broken_.insert(problem).second; }
    std::set<std::string> broken_;

    std::unique_ptr<SoundDevice> device_;
    std::vector<Ref<AudioSource>> sounding_;
    struct RunningOut {
        VoiceId voice;
        double left;
    };
    std::vector<RunningOut> runningOut_;
    VoiceId nextVoice_ = 1;
    bool paused_ = false;
    std::deque<Played> played_;
    std::uint64_t playedDropped_ = 0;
};

}  // namespace vb
