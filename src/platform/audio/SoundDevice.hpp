#pragma once
// What actually makes the sound. The AudioSystem drives one device; each
// sound source is one voice on it, and a voice plays one clip at a time.
// The default device plays silence and writes down what it was asked to do,
// which is what the tests read; the SDL device (backend/sdl/SdlSound.hpp)
// plays through the speakers.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.hpp"

namespace vb {

using VoiceId = std::uint64_t;

class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    // Starts the clip from its beginning on the voice, cutting off whatever
    // the voice played before. A looping clip repeats until stopped.
    virtual void Play(VoiceId voice, const std::shared_ptr<const SoundData>& clip, float volume,
                      bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // The voice's source is gone for good.
    virtual void Release(VoiceId voice) = 0;
    // Holds every voice (the window lost focus) or lets them go on; voices
    // paused on their own stay paused.
    virtual void SetPaused(bool paused) = 0;
};

struct SoundEvent {
    enum class Kind { Play, Stop, Pause, Resume, Volume, Release, PauseAll, ResumeAll };
    Kind kind = Kind::Play;
    VoiceId voice = 0;  // 0 for PauseAll and ResumeAll
    std::string clip;   // Play only
    float volume = 0;   // Play and Volume
    bool loop = false;  // Play only
};

// Plays silence; keeps the latest events (a bounded record, so a long
// headless run does not grow without end).
class SilentSoundDevice final : public SoundDevice {
  public:
    explicit SilentSoundDevice(std::size_t keep = 4096) : keep_(keep) {}

    void Play(VoiceId voice, const std::shared_ptr<const SoundData>& clip, float volume,
              bool loop) override;
    void Stop(VoiceId voice) override { Note(SoundEvent::Kind::Stop, voice); }
    void Pause(VoiceId voice) override { Note(SoundEvent::Kind::Pause, voice); }
    void Resume(VoiceId voice) override { Note(SoundEvent::Kind::Resume, voice); }
    void SetVolume(VoiceId voice, float volume) override;
    void Release(VoiceId voice) override { Note(SoundEvent::Kind::Release, voice); }
    void SetPaused(bool paused) override;

    const std::deque<SoundEvent>& Events() const { return events_; }
    // The events of one voice, oldest first.
    std::vector<SoundEvent> EventsOf(VoiceId voice) const;
    // The clips started on any voice, oldest first.
    std::vector<std::string> ClipsPlayed() const;
    void Clear() { events_.clear(); }

  private:
    void Note(SoundEvent::Kind kind, VoiceId voice, std::string clip = {}, float volume = 0,
              bool loop = false);

    std::size_t keep_;
    std::deque<SoundEvent> events_;
};

}  // namespace vb
