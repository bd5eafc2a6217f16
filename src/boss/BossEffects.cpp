/*
 * Guards the boss's sound and shake calls against missing objects, so callers need no checks of
 * their own. The sound helpers fetch the manager on each call and do nothing if it, its audio
 * manager or the source is null.
 */
#include "boss/BossEffects.hpp"

#include "services/GameManager.hpp"

namespace vb::boss {

void PlayEffect(const Ref<AudioSource>& source, int index) {
    GameManager* manager = GameManager::Instance();
    if (source && manager && manager->AudioManager())
        manager->AudioManager()->PlaySoundEffects(*source, index);
}

void StopEffect(const Ref<AudioSource>& source, int index) {
    GameManager* manager = GameManager::Instance();
    if (source && manager && manager->AudioManager())
        manager->AudioManager()->StopSoundEffects(*source, index);
}

void Shake(const Ref<CameraShakeController>& shake, float intensity, float seconds) {
    if (shake) shake->ShakeCamera(intensity, seconds);
}

}  // namespace vb::boss
