/*
 * Starts the launcher by raising its flag, then reports Running until the launcher lowers it.
 */
#include "boss/Boss01_BallisticMissile.hpp"

#include "boss/BallisticMissileController.hpp"

namespace vb {

VB_BEHAVIOUR_TASK(Boss01_BallisticMissile);

void Boss01_BallisticMissile::OnStart() {
    WearBossMaterial();
    _bossAnim->Play("BallisticMissile_Preparation");
    _ballisticMissileController->SetCanShoot(true);
}

TaskStatus Boss01_BallisticMissile::OnUpdate() {
    if (_ballisticMissileController->CanShoot()) return TaskStatus::Running;
    _bossAnim->SetTrigger("BallisticMissileFinishing");
    // A clock left at 5 s would end the next attack on its first frame.
    _ballisticMissileController->SetTimeCount(0.0f);
    _ballisticMissileController->SetShootRightTimeCount(0.0f);
    return TaskStatus::Success;
}

}  // namespace vb
