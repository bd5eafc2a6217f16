/*
 * Runs a kick in two halves. Kick() switches the effects on at once and starts CrackOpen(), which
 * waits kickTime seconds and then undoes them. The second half also rearms the crack, whose own
 * flag would otherwise block the damage of the next kick.
 */
#include "boss/KickController.hpp"

#include "boss/Boss01_Controller.hpp"
#include "boss/BossEffects.hpp"
#include "boss/CrackController.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/SoundEffects.hpp"
#include "session/CameraShakeController.hpp"

namespace vb {

VB_COMPONENT(KickController);

namespace {
constexpr float kShakeIntensity = 5.0f;
constexpr float kShakeTime = 0.3f;
}  // namespace

void KickController::Describe(Fields& f) {
    f("damage", damage)("kickTime", kickTime)("stepping", stepping)(
        "_boss01Controller", _boss01Controller)("crackObject", crackObject)(
        "_crackController", _crackController)("_bossRend", _bossRend)("bossMaterial", bossMaterial)(
        "bossKickMaterial", bossKickMaterial)("_kickSound", _kickSound);
    f.Operation("Kick", &KickController::Kick);
}

void KickController::OnStart() {
    _cameraShakeController = FindObjectOfType<CameraShakeController>();
}

bool KickController::BossAlive() const {
    // A missing controller counts as a dead boss, so Kick() does nothing without one.
    return _boss01Controller && _boss01Controller->BossLife() > 0;
}

void KickController::Kick() {
    if (!BossAlive()) return;
    PlayEffect(_kickSound, Fx::BossKick);
    stepping = true;
    if (_bossRend) _bossRend->SetMaterial(bossKickMaterial);
    if (crackObject) crackObject->SetActive(true);
    boss::Shake(_cameraShakeController, kShakeIntensity, kShakeTime);
    StartSequence(CrackOpen());
}

Sequence KickController::CrackOpen() {
    co_await Wait::Seconds(kickTime);
    stepping = false;
    if (_crackController) _crackController->SetAlreadyHit(false);
    if (crackObject) crackObject->SetActive(false);
    // The boss may have died during the wait. The crack still closes then, but the material is
    // left alone.
    if (BossAlive() && _bossRend) _bossRend->SetMaterial(bossMaterial);
}

}  // namespace vb
