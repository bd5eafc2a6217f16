/*
 * Looks up the boss's parts once, on waking, so that each derived task can use them directly;
 * OnAwake is final, so no task can skip the lookup.
 */
#include "boss/Boss01_Action.hpp"

#include "boss/BallisticMissileController.hpp"
#include "boss/Boss01_Controller.hpp"
#include "boss/Boss01_MovementController.hpp"
#include "boss/KickController.hpp"
#include "boss/MiniGunController.hpp"

namespace vb {

void Boss01_Action::OnAwake() {
    _bossRend = GetComponent<SpriteRenderer>();
    _bossAnim = GetComponent<Animator>();
    _boss01Controller = GetComponent<Boss01_Controller>();
    _boss01MoveController = GetComponent<Boss01_MovementController>();
    _miniGunController = GetComponent<MiniGunController>();
    _ballisticMissileController = GetComponent<BallisticMissileController>();
    _kickController = GetComponent<KickController>();
}

void Boss01_Action::WearBossMaterial() {
    // With no renderer or no material set, the current look stays.
    if (_bossRend && bossMaterial) _bossRend->SetMaterial(bossMaterial);
}

}  // namespace vb
