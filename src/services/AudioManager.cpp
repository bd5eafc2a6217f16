/*
 * Plays music on one source of its own and effects on the caller's, both through Clip, which turns
 * an index into a clip or null. _isPlayingMusic is the state the music methods share, and it
 * decides whether they stop, pause or resume.
 */
#include "services/AudioManager.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(AudioManager);

const AudioClip* AudioManager::Clip(const std::vector<AudioClip>& list, int index) {
    // With three clips, 0 to 2 pass, and -1 or 3 gives null.
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

void AudioManager::PlaySoundEffects(AudioSource& source, Fx indexFx) {
    source.volume = SaveSystem::LocalData().sfxVolume;
    const AudioClip* clip = Clip(_listAudioFX, Index(indexFx));
    // Without a clip the source is given an empty one, so the clip it held before does not sound
    // instead.
    source.clip = clip ? *clip : AudioClip{};
    source.Play();
}

void AudioManager::StopSoundEffects(AudioSource& source, Fx indexFxS) {
    source.volume = SaveSystem::LocalData().sfxVolume;
    const AudioClip* clip = Clip(_listAudioFX, Index(indexFxS));
    source.clip = clip ? *clip : AudioClip{};
    source.Stop();
}

void AudioManager::PlayBackgroundMusic(int musicIndex) {
    StopBackgroundMusic();
    const AudioClip* clip = Clip(_listAudioMusic, musicIndex);
    _audioSourceMusic->clip = clip ? *clip : AudioClip{};
    _audioSourceMusic->loop = true;
    _audioSourceMusic->Play();
    _isPlayingMusic = true;
}

void AudioManager::StopBackgroundMusic() {
    if (!_isPlayingMusic) return;
    _audioSourceMusic->Stop();
    _isPlayingMusic = false;
}

void AudioManager::PauseAndUnpauseBackgroundMusic() {
    // Pausing lowers the flag, which is how the next call knows to resume.
    if (_isPlayingMusic) {
        _audioSourceMusic->Pause();
        _isPlayingMusic = false;
    } else {
        _audioSourceMusic->UnPause();
        _isPlayingMusic = true;
    }
}

void AudioManager::UpdateMusicVolume(float newvolume) { _audioSourceMusic->volume = newvolume; }

}  // namespace vb
