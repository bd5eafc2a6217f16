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
    f("bombermanLife", bombermanLife)("randomMoveSpeed", randomMoveSpeed)(
        "bombermanMaterial", bombermanMaterial)("bombermanRend", bombermanRend)(
        "bombermanRig", bombermanRig)("bombermanBoxCollider", bombermanBoxCollider)(
        "lifeBar", lifeBar)("_bombermanSlider", _bombermanSlider)("rootObject", rootObject)(
        "_bombermanAnimator", _bombermanAnimator)("randomMove", randomMove)(
        "bombermanMoveDraw", bombermanMoveDraw)("bombermanAgent", bombermanAgent)(
        "distancePlayer", distancePlayer)("_playerController", _playerController)(
        "playerPosition", playerPosition)("areaVision", areaVision)("shootingArea", shootingArea)(
        "middlePivot", middlePivot)("areaVisionInicial", areaVisionInicial)("movement", movement)(
        "movementRandom", movementRandom)("fireRate", fireRate)("bombBarrel", bombBarrel)(
        "bomb", bomb)("bombRb", bombRb)("nextFireTime", nextFireTime)("audioDeath", audioDeath)(
        "GoldenBullet", GoldenBullet)("Vest", Vest)("Coin", Coin)(
        "bombermanPowerUpGift", bombermanPowerUpGift)("isDrop", isDrop);
    f.Operation("StealfhMode", &BombermanController::StealfhMode)
        .Operation("PositionDraw", &BombermanController::PositionDraw);
}

void BombermanController::OnCreate() {
    DrawPowerUpGift();
}

void BombermanController::OnStart() {
    bombermanAgent = TakeAgent();
    StartDirectionDraws();
    bomb_throw::FillPool(*this);
    FindPlayer();
    SetUpLifeBar();
    areaVision = areaVisionInicial;
}

void BombermanController::OnFrame() {
    RandomSystemDrop();
    BombermanMovement();
    BombermanDeath();
    // A thrower that fell this frame throws no more.
    if (bombermanLife > 0) bomb_throw::ShootCondition(*this);
}

void BombermanController::OnAfterFrame() {
    if (randomMove || !HasPlayer()) return;
    FaceAlongAgent(transform().Position());
}

void BombermanController::OnContact(const Collision2D& collision) {
    HitByPlayerProjectile(collision);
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
    if (bombermanLife > 0) return;
    StopAgent();
    isDrop = true;
    HideLifeBar();
    PlayEffect(audioDeath, Fx::BombThrowerDeath);
    LayBodyDown(bombermanRig.Get(), bombermanBoxCollider.Get(), bombermanRend.Get(),
                bombermanMaterial);
    _bombermanAnimator->SetBool("IsDeath", true);
    TellEnemyBase();
    RemoveController();
}

}  // namespace vb
