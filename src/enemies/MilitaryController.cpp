/*
 * Runs the soldier on the shared ground enemy steps, supplying its own scene names, radii, gun and
 * death. Each frame goes through drop, movement and death in that order, and the facing follows in
 * the after-frame step. The death step removes the controller, so what a fallen soldier leaves has
 * to be dropped before it.
 */
#include "enemies/MilitaryController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Time.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(MilitaryController);

namespace {
constexpr float kCrouchingVision = 4.0f;
constexpr float kChaseVision = 35.0f;
}  // namespace

void MilitaryController::Describe(Fields& f) {
    DescribeGroundEnemy(f, {.life = "militaryLife",
                            .visionRadius = "areaVision",
                            .moveDraw = "militaryMoveDraw",
                            .powerUpGift = "militaryPowerUpGift",
                            .agent = "militaryAgent",
                            .bodyAnimator = "_militaryAnimator",
                            .lifeBarHolder = "_militarySlider",
                            .body = "militaryRig",
                            .bodyCollider = "militaryBoxCollider",
                            .deadMaterial = "militaryMaterial",
                            .bodyRenderer = "militaryRend"});
    f("areaVisionInicial", areaVisionInicial)
     ("_m249Controller", _m249Controller)
     ("weaponHolder", weaponHolder)
     ("_m249Anim", _m249Anim)
     ("audioDeath", audioDeath);
    f.Operation("StealfhMode", &MilitaryController::StealfhMode);
}

void MilitaryController::OnStart() {
    TakeAgent();
    FindPlayer();
    SetUpLifeBar();
    // Taken before any frame step runs, because a chase later overwrites visionRadius with 35 and
    // the standing radius would be lost.
    areaVisionInicial = visionRadius;
    DrawPowerUpGift();
    StartDirectionDraws();
}

void MilitaryController::OnFrame() {
    RandomSystemDrop();
    MilitaryMovement();
    MilitaryDeath();
}

void MilitaryController::OnAfterFrame() {
    FaceAlongGun(_m249Controller.Get());
}

// MilitaryMovement hands ArmedMovement the same two radii itself, so a change to one of the calls
// belongs in both.
void MilitaryController::StealfhMode() {
    StealthRule(kCrouchingVision, areaVisionInicial);
}

void MilitaryController::MilitaryMovement() {
    ArmedMovement(kCrouchingVision, areaVisionInicial, kChaseVision);
}

void MilitaryController::FireWhileChasing() {
    FireWhenReady(_m249Controller.Get(), _m249Anim.Get(), "IsShoot");
}

// Unlike the guard, the soldier leaves the player's hurt look alone.
void MilitaryController::MilitaryDeath() {
    // Damage can carry life past zero (6 less two hits of 4 is -2), so the test takes in negative
    // values.
    if (life > 0) return;
    StopAgent();
    isDrop = true;
    PlayEffect(audioDeath, Fx::SoldierDeath);
    HideLifeBar();
    if (weaponHolder) weaponHolder->SetActive(false);
    bodyAnimator->SetBool("IsDead", true);
    LieDown();
    TellEnemyBase();
    RemoveController();
}

}  // namespace vb
