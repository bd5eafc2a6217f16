/*
 * Arms the gun on start and polls it on each update; the gun clears its own CanShoot flag, which
 * ends the task.
 */
#include "boss/Boss01_MiniGun.hpp"

#include "boss/MiniGunController.hpp"

namespace vb {

VB_BEHAVIOUR_TASK(Boss01_MiniGun);

void Boss01_MiniGun::OnStart() {
    WearBossMaterial();
    _bossAnim->Play("MiniGun_Preparation");
    _miniGunController->SetCanShoot(true);
    _miniGunController->SetSoundMiniGunPlaying(false);
    _miniGunController->SetControllerPlayAudio(false);
}

TaskStatus Boss01_MiniGun::OnUpdate() {
    if (_miniGunController->CanShoot()) return TaskStatus::Running;
    _bossAnim->SetTrigger("MiniGunFinishing");
    // The gun only ever adds to this clock, so the next burst needs it back at 0.
    _miniGunController->SetTimeCount(0.0f);
    return TaskStatus::Success;
}

}  // namespace vb
