#pragma once
// Music by index and sound effects by name (SoundEffects.hpp). Effects have no
// source of their own: the caller passes its own sound source, so an effect
// comes from where its object is; the volume is the saved effect volume at the
// moment of playing.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

class AudioManager : public Component {
public:
    std::vector<AudioClip> _listAudioFX;
    std::vector<AudioClip> _listAudioMusic;
    Ref<AudioSource> _audioSourceMusic;
    bool _isPlayingMusic = false;

    void Describe(Fields& f) override {
        f("_listAudioFX", _listAudioFX)("_listAudioMusic", _listAudioMusic)(
            "_audioSourceMusic", _audioSourceMusic)("_isPlayingMusic", _isPlayingMusic);
        f.Operation("PauseAndUnpauseBackgroundMusic",
                    &AudioManager::PauseAndUnpauseBackgroundMusic)
            .Operation("StopBackgroundMusic", &AudioManager::StopBackgroundMusic)
            .Operation("PlayBackgroundMusic", &AudioManager::PlayBackgroundMusic)
            .Operation("UpdateMusicVolume", &AudioManager::UpdateMusicVolume);
    }

    // Cuts off whatever `source` played before.
    void PlaySoundEffects(AudioSource& source, Fx indexFx);
    void StopSoundEffects(AudioSource& source, Fx indexFxS);
    // Restarts the music even when `musicIndex` is already playing.
    void PlayBackgroundMusic(int musicIndex);
    void StopBackgroundMusic();
    void PauseAndUnpauseBackgroundMusic();
    void UpdateMusicVolume(float newvolume);
    // The music of an index, or null.
    const AudioClip* Music(int musicIndex) const { return Clip(_listAudioMusic, musicIndex); }

private:
    // Out-of-range indices are the asset's fault, not the player's: they play nothing.
    static const AudioClip* Clip(const std::vector<AudioClip>& list, int index);
};

}  // namespace vb
