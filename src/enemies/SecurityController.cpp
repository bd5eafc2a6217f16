/*
 * Runs the security guard on the shared ground enemy steps, with fixed vision radii, a pistol and
 * its own death. Start-up finds the player, the shared sound source and the player's animator,
 * which the death step uses later. Each frame drops, moves and then checks for death, and the
 * after-frame step turns the body to suit the gun.
 */
#include "enemies/SecurityController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Time.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(SecurityController);

namespace {
constexpr float kCrouchingVision = 3.1f;
// Used as the standing radius in place of the scene's own areaVision, which the guard doesn't
// remember at start.
constexpr float kStandingVision = 5.0f;
constexpr float kChaseVision = 29.0f;
}  // namespace

void SecurityController::Describe(Fields& f) {
    DescribeGroundEnemy(f, {.life = "securityLife",
                            .visionRadius = "areaVision",
                            .moveDraw = "securityMoveDraw",
                            .powerUpGift = "securityPowerUpGift",
                            .agent = "securityAgent",
                            .bodyAnimator = "_securityAnimator",
                            .lifeBarHolder = "securitySlider",
                            .body = "securityRig",
                            .bodyCollider = "securityBoxCollider",
                            .deadMaterial = "securityMaterial",
                            .bodyRenderer = "securityRend"});
    f("_playerAnimator", _playerAnimator)
     ("weaponHolder", weaponHolder)
     ("_glockController", _glockController)
     ("_glockAnimator", _glockAnimator)
     ("_audioDeathSecurity", _audioDeathSecurity);
    f.Operation("StealfhMode", &SecurityController::StealfhMode);
}

void SecurityController::OnStart() {
    TakeAgent();
    FindPlayer();
    // Replaces whatever source the scene bound to this field.
    _audioDeathSecurity = FindSharedSound();
    // Has to follow FindPlayer, since the animator is reached through the player found there.
    _playerAnimator = FindPlayerAnimator();
    SetUpLifeBar();
    DrawPowerUpGift();
    StartDirectionDraws();
}

void SecurityController::OnFrame() {
    RandomSystemDrop();
    SecurityMovement();
    SecurityDeath();
}

void SecurityController::OnAfterFrame() {
    FaceAlongGun(_glockController.Get());
}

void SecurityController::StealfhMode() {
    StealthRule(kCrouchingVision, kStandingVision);
}

void SecurityController::SecurityMovement() {
    ArmedMovement(kCrouchingVision, kStandingVision, kChaseVision);
}

void SecurityController::FireWhileChasing() {
    // The trigger name belongs to the pistol's animator and differs from the soldier's "IsShoot".
    FireWhenReady(_glockController.Get(), _glockAnimator.Get(), "isShooting");
}

void SecurityController::SecurityDeath() {
    // A living guard leaves here every frame; the steps below run once life is 0 or less, and the
    // last of them takes the controller away.
    if (life > 0) return;
    StopAgent();
    PlayEffect(_audioDeathSecurity, Fx::GuardDeath);
    // Needed here because the guard may fall while the player still shows the hurt look, and its
    // controller won't be there to end it later.
    ResetPlayerHitDamage(_playerAnimator.Get());
    isDrop = true;
    if (weaponHolder) weaponHolder->SetActive(false);
    HideLifeBar();
    LieDown();
    bodyAnimator->SetBool("isDeath", true);
    TellEnemyBase();
    RemoveController();
}

}  // namespace vb
