/*
 * Keeps two lists moving in real time: sources that are sounding, and voices whose sources were
 * put away mid-clip. AudioSource::Play starts the sound on the device itself, then enters the
 * source through Sounding and logs it through Started. EndOfFrame advances both lists and drops
 * what has finished. A voice passed to RunOut belongs to this system, which has to release it.
 */
#include "platform/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundBank.hpp"

namespace vb {

VB_SYSTEM(AudioSystem, 50);

AudioSystem::AudioSystem(Engine& engine)
    : System(engine), device_(std::make_unique<SilentSoundDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<SoundDevice> device) {
    // The tail of a sound put away is not worth starting over on a new device.
    for (const RunningOut& r : runningOut_) device_->Release(r.voice);
    runningOut_.clear();
    device_ = device ? std::move(device) : std::make_unique<SilentSoundDevice>();
    if (paused_) device_->SetPaused(true);
    for (const Ref<AudioSource>& ref : sounding_) {
        AudioSource* s = ref.Get();
        if (!s || !s->playing_) continue;
        // Voice numbers come from this system's counter, not from the device, so a source keeps
        // its number across the change.
        device_->Play(s->voice_, s->data_, s->sentVolume_, s->looping_);
        if (s->paused_) device_->Pause(s->voice_);
    }
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    device_->SetPaused(paused);
}

void AudioSystem::Sounding(AudioSource& source) {
    const auto it = std::find(sounding_.begin(), sounding_.end(), &source);
    if (it == sounding_.end()) sounding_.emplace_back(source);
}

void AudioSystem::Started(const AudioSource& source) {
    played_.push_back({engine_.clock().frame, source.gameObject().Path(), source.clip.name});
    if (played_.size() > kPlayedKept) {
        played_.pop_front();
        ++playedDropped_;
    }
}

void AudioSystem::MakeReady(Scene& scene, ScenePreparation& needs) {
    for (const auto& o : scene.Objects())
        for (const auto& c : o->Components()) c->NeededClips(needs.clips);
    // The step runs after this call has returned, so the list and the place in it are shared:
    // copies of the step advance the same counter.
    auto clips = std::make_shared<std::vector<std::string>>(needs.clips);
    auto next = std::make_shared<std::size_t>(0);
    needs.steps.push_back([clips, next] {
        // A slice of one clip a step: a long tune takes several.
        if (*next < clips->size() && SoundBank::Prepare((*clips)[*next], 0.002)) ++*next;
        return *next >= clips->size();
    });
}

void AudioSystem::RunOut(VoiceId voice, double seconds) {
    runningOut_.push_back({voice, seconds});
}

void AudioSystem::SceneBuilt(Scene&) {
    // The old scene's sounds end with it: a new floor starts in its own quiet.
    for (const RunningOut& r : runningOut_) device_->Release(r.voice);
    runningOut_.clear();
}

void AudioSystem::EndOfFrame() {
    // Zero while paused, so no clock moves, though volume changes below are still sent.
    const double seconds = paused_ ? 0.0 : engine_.clock().unscaledDelta;
    std::erase_if(runningOut_, [&](RunningOut& r) {
        r.left -= seconds;
        // With 0.05 s left and frames of 0.016 s, 0.002 s remains after three frames and the
        // fourth releases the voice.
        if (r.left > 0) return false;
        device_->Release(r.voice);
        return true;
    });
    std::erase_if(sounding_, [&](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.Get();
        if (!s || !s->Advance(seconds)) return true;
        // NaN becomes 0 because it compares unequal to everything, itself included, and would be
        // sent again every frame.
        const float volume = std::isnan(s->volume) ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f);
        if (volume != s->sentVolume_) {
            s->sentVolume_ = volume;
            device_->SetVolume(s->voice_, volume);
        }
        return false;
    });
}

}  // namespace vb
