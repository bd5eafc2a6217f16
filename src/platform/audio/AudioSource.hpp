#pragma once
// A sound source on a scene object: plays one clip at a time.
//
// Play() starts `clip` from its beginning at `volume`, cutting off whatever
// the source played before; Stop() ends it; Pause() holds it where it is and
// UnPause() goes on from there (Play() on a paused source starts over).
// `loop` is read when the clip starts: a looping clip repeats seamlessly
// until stopped, a one-shot clip stops being IsPlaying() once it has run its
// length. `volume` (0 to 1) may change while the clip plays and takes effect
// at the end of the frame. Sound runs on the real clock: a paused game (time
// scale 0) still clicks its buttons. A source that is disabled or on an
// inactive object does not start; with `playOnAwake` it starts whenever it
// becomes live.
//
// When its object is put away (deactivated, as a pooled round or missile is,
// or destroyed, as a pick-up is) a looping clip stops, but a one-shot clip
// runs on to its end: an explosion is heard whole though the missile that
// made it is gone. The source itself reads as stopped from then on and plays
// its next clip on a voice of its own. What a scene left sounding ends when
// the next scene is built.
#include <memory>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SoundDevice.hpp"

namespace vb {

class AudioSystem;

class AudioSource : public Component {
  public:
    AudioClip clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;

    void Describe(Fields& f) override {
        f("clip", clip)("loop", loop)("volume", volume)("playOnAwake", playOnAwake);
        f.Operation("Play", &AudioSource::Play)
            .Operation("Stop", &AudioSource::Stop)
            .Operation("Pause", &AudioSource::Pause)
            .Operation("UnPause", &AudioSource::UnPause);
    }

    void NeededClips(std::vector<std::string>& clips) const override {
        if (clip) clips.push_back(clip.name);
    }

    void Play();
    void Stop();
    void Pause();
    void UnPause();

    // Sounding now: started, not stopped or paused, and not run out.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    // Seconds into the clip (within the current repeat of a looping clip).
    double Time() const;
    // This source's voice on the sound device (0 until it first plays).
    VoiceId Voice() const { return voice_; }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

  private:
    friend class AudioSystem;

    AudioSystem* System() const;
    // One frame of real time has passed; false once the clip has run out.
    bool Advance(double seconds);
    // Hands a one-shot clip that is sounding to the system to finish; false
    // (and nothing done) for a loop, a paused clip or silence.
    bool LetRunOut();

    VoiceId voice_ = 0;
    std::shared_ptr<const SoundData> data_;
    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = false;
    double elapsed_ = 0;
    float sentVolume_ = 0;
};

}  // namespace vb
