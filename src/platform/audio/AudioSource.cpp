#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Assets.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace vb {

VB_COMPONENT(AudioSource);

namespace {
float Clamped(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace

AudioSystem* AudioSource::System() const {
    return &gameObject().engine().GetSystem<AudioSystem>();
}

void AudioSource::Play() {
    // A source on an inactive object stays silent, as it would stop at once.
    // One whose object is waking may play before its own turn to wake.
    if (!Enabled() || !gameObject().ActiveInHierarchy()) return;
    std::shared_ptr<const SoundData> data;
    if (clip) {
        try {
            data = SoundBank::Get(clip.name);
        } catch (const AssetError& e) {
            if (System()->FirstTimeBroken(e.what()))
                Log::Error(std::string(e.what()) + "; it plays as silence");
        }
    }
    if (!data) {
        Stop();  // a new play still cuts the old sound off
        return;
    }
    AudioSystem& system = *System();
    if (!voice_) voice_ = system.NewVoice();
    data_ = std::move(data);
    playing_ = true;
    paused_ = false;
    looping_ = loop;
    elapsed_ = 0;
    sentVolume_ = Clamped(volume);
    system.Device().Play(voice_, data_, sentVolume_, looping_);
    system.Sounding(*this);
    system.Started(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    paused_ = false;
    System()->Device().Stop(voice_);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    System()->Device().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    System()->Device().Resume(voice_);
}

double AudioSource::Time() const {
    if (!data_) return 0.0;
    const double length = data_->pcm.Seconds();
    if (length <= 0) return 0.0;
    return looping_ ? std::fmod(elapsed_, length) : std::min(elapsed_, length);
}

bool AudioSource::Advance(double seconds) {
    if (!playing_) return false;
    if (paused_) return true;
    elapsed_ += seconds;
    if (!looping_ && elapsed_ >= data_->pcm.Seconds()) {
        playing_ = false;  // the device has run the clip out by itself
        return false;
    }
    return true;
}

void AudioSource::OnActivated() {
    if (playOnAwake) Play();
}

bool AudioSource::LetRunOut() {
    if (!playing_ || paused_ || looping_ || !data_) return false;
    const double left = data_->pcm.Seconds() - elapsed_;
    playing_ = false;
    if (left <= 0) return false;
    System()->RunOut(voice_, left);
    voice_ = 0;  // the voice is the system's now; a new play takes another
    return true;
}

void AudioSource::OnDeactivated() {
    if (!LetRunOut()) Stop();
}

void AudioSource::OnDestroyed() {
    if (LetRunOut()) return;
    Stop();
    if (voice_) System()->Device().Release(voice_);
}

}  // namespace vb
