/*
 * Makes no sound and records each playback call as an event, in call order. Those calls all go
 * through Note, which bounds the record; the queries copy the matching events out of it.
 */
#include "platform/audio/SoundDevice.hpp"

namespace vb {

void SilentSoundDevice::Play(VoiceId voice, const std::shared_ptr<const SoundData>& clip,
                             float volume, bool loop) {
    Note(SoundEvent::Kind::Play, voice, clip ? clip->name : std::string(), volume, loop);
}

void SilentSoundDevice::SetVolume(VoiceId voice, float volume) {
    Note(SoundEvent::Kind::Volume, voice, {}, volume);
}

void SilentSoundDevice::SetPaused(bool paused) {
    // AudioSystem numbers voices from 1, so 0 marks an event of the whole device and EventsOf
    // leaves it out for any source's voice.
    Note(paused ? SoundEvent::Kind::PauseAll : SoundEvent::Kind::ResumeAll, 0);
}

std::vector<SoundEvent> SilentSoundDevice::EventsOf(VoiceId voice) const {
    std::vector<SoundEvent> out;
    for (const SoundEvent& e : events_)
        if (e.voice == voice) out.push_back(e);
    return out;
}

std::vector<std::string> SilentSoundDevice::ClipsPlayed() const {
    std::vector<std::string> out;
    for (const SoundEvent& e : events_)
        if (e.kind == SoundEvent::Kind::Play) out.push_back(e.clip);
    return out;
}

void SilentSoundDevice::Note(SoundEvent::Kind kind, VoiceId voice, std::string clip, float volume,
                             bool loop) {
    // With nothing to keep, the next line would pop from an empty deque.
    if (keep_ == 0) return;
    if (events_.size() >= keep_) events_.pop_front();
    SoundEvent& e = events_.emplace_back();
    e.kind = kind;
    e.voice = voice;
    e.clip = std::move(clip);
    e.volume = volume;
    e.loop = loop;
}

}  // namespace vb
