/*
 * Drives a walking enemy that throws bombs, joining the shared ground-enemy steps to the shared
 * throwing steps in bomb_throw. OnStart prepares the agent, the bomb pool, the player reference
 * and the life bar. Each frame then handles the drop, movement, death and throwing in that order,
 * and facing is settled after the frame. The field visionRadius links the halves, as it is the
 * sight limit handed to each throw check.
 */
#include "enemies/BombermanController.hpp"

#include "enemies/BombThrow.hpp"
#include "platform/ComponentRegistry.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(BombermanController);

namespace {
constexpr float kChaseVision = 29.0f;
}  // namespace

void BombermanController::Describe(Fields& f) {
    // The shared fields are registered under the names this enemy uses for them.
    DescribeGroundEnemy(f, {.life = "bombermanLife",
                            .visionRadius = "areaVision",
                            .moveDraw = "bombermanMoveDraw",
                            .powerUpGift = "bombermanPowerUpGift",
                            .agent = "bombermanAgent",
                            .bodyAnimator = "_bombermanAnimator",
                            .lifeBarHolder = "_bombermanSlider",
                            .body = "bombermanRig",
                            .bodyCollider = "bombermanBoxCollider",
                            .deadMaterial = "bombermanMaterial",
                            .bodyRenderer = "bombermanRend"});
    f("shootingArea", shootingArea)
     ("areaVisionInicial", areaVisionInicial)
     ("fireRate", fireRate)
     ("bombBarrel", bombBarrel)
     ("bomb", bomb)
     ("bombRb", bombRb)
     ("nextFireTime", nextFireTime)
     ("audioDeath", audioDeath);
    f.Operation("StealfhMode", &BombermanController::StealfhMode);
}

void BombermanController::OnCreate() {
    DrawPowerUpGift();
}

void BombermanController::OnStart() {
    TakeAgent();
    StartDirectionDraws();
    // The pool must be filled before the first throw, because Throw takes its bombs from there and
    // gives up when it has no pooling manager.
    bomb_throw::FillPool(*this);
    FindPlayer();
    SetUpLifeBar();
    // The first radius comes from the scene's field, not from the crouching and standing
    // constants.
    visionRadius = areaVisionInicial;
}

void BombermanController::OnFrame() {
    RandomSystemDrop();
    // Movement runs before the throw check, so a change it makes to visionRadius counts in the
    // same frame.
    BombermanMovement();
    BombermanDeath();
    // A thrower that fell this frame throws no more.
    if (life > 0) bomb_throw::ShootCondition(*this, visionRadius, bodyAnimator.Get());
}

void BombermanController::OnAfterFrame() {
    // While the enemy wanders at random or has no player, its facing is left alone here.
    if (randomMove || !HasPlayer()) return;
    FaceAlongAgent(transform().Position());
}

void BombermanController::OnTriggerEnter(Collider2D& other) {
    bomb_throw::LowWallTrigger(other, bombRb.Get(), true);
}

void BombermanController::OnTriggerExit(Collider2D& other) {
    bomb_throw::LowWallTrigger(other, bombRb.Get(), false);
}

void BombermanController::StealfhMode() {
    StealthRule(bomb_throw::kCrouchingVision, bomb_throw::kStandingVision);
}

void BombermanController::BombermanMovement() {
    ArmedMovement(bomb_throw::kCrouchingVision, bomb_throw::kStandingVision, kChaseVision);
}

void BombermanController::BombermanDeath() {
    // Zero counts as dead, matching the check in OnFrame that stops the throwing.
    if (life > 0) return;
    StopAgent();
    isDrop = true;
    HideLifeBar();
    PlayEffect(audioDeath, Fx::BombThrowerDeath);
    LieDown();
    bodyAnimator->SetBool("IsDeath", true);
    TellEnemyBase();
    // Removal comes last, since the steps above still work through this controller's fields.
    RemoveController();
}

}  // namespace vb
