#include "world/levels/CutsceneSound.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/GameManager.hpp"

namespace vb {

VB_COMPONENT(CutsceneSound);

void CutsceneSound::PlayEffect(int indexFx) {
    AudioSource* source = _audioSource ? _audioSource.Get() : GetComponent<AudioSource>();
    GameManager* game = GameManager::Instance();
    if (!source || !game || !game->AudioManager()) return;
    game->AudioManager()->PlaySoundEffects(*source, indexFx);
}

}  // namespace vb
