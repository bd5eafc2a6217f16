/*
 * Runs a bomb thrower that stands still, from sighting to death. Each frame BombermanMovement
 * measures the distance to the player and settles areaVision, then death is tested, then
 * bomb_throw::ShootCondition receives that same radius; OnAfterFrame turns the body using the
 * fresh distance. A shot lowers bombermanLife, and the next OnFrame acts on a life of 0 or less.
 * BombermanDeath takes effect once: it lays the body down, records the fall and the card in the
 * save, and removes the component.
 */
#include "enemies/CardBombermanController.hpp"

#include "enemies/BombThrow.hpp"
#include "enemies/GroundEnemy.hpp"
#include "enemies/PlayerProjectiles.hpp"
#include "platform/ComponentRegistry.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(CardBombermanController);

namespace {
constexpr float kWatchVision = 29.0f;
}  // namespace

void CardBombermanController::Describe(Fields& f) {
    f("_bombermanAnimator", _bombermanAnimator)("_bombermanSlider", _bombermanSlider)(
        "bombermanLife", bombermanLife)("lifeBar", lifeBar)("rootObject", rootObject)(
        "bombermanMaterial", bombermanMaterial)("bombermanRend", bombermanRend)(
        "bombermanRig", bombermanRig)("bombermanBoxCollider", bombermanBoxCollider)(
        "randomMove", randomMove)("distancePlayer", distancePlayer)(
        "_playerController", _playerController)("playerPosition", playerPosition)(
        "areaVision", areaVision)("shootingArea", shootingArea)("middlePivot", middlePivot)(
        "areaVisionInicial", areaVisionInicial)("movement", movement)("bomb", bomb)(
        "fireRate", fireRate)("bombBarrel", bombBarrel)("bombRb", bombRb)(
        "nextFireTime", nextFireTime)("blueCard", blueCard);
    f.Operation("StealfhMode", &CardBombermanController::StealfhMode)
        .Operation("BombermanDeath", &CardBombermanController::BombermanDeath);
}

void CardBombermanController::OnStart() {
    bomb_throw::FillPool(*this);
    _playerController = FindObjectOfType<PlayerController>();
    playerPosition = FindWithTag("Player");
    if (_bombermanSlider) {
        _bombermanSlider->SetLifeMax(bombermanLife);
        _bombermanSlider->SetLife(bombermanLife);
    }
    // Whatever areaVision a scene binds is replaced here, so the starting radius is tuned through
    // areaVisionInicial.
    areaVision = areaVisionInicial;
}

void CardBombermanController::OnFrame() {
    BombermanMovement();
    if (bombermanLife <= 0) BombermanDeath();
    // BombermanDeath may have run on the line before; dead_ keeps a fallen thrower from throwing
    // in that same frame.
    if (!dead_) bomb_throw::ShootCondition(*this, areaVision, _bombermanAnimator.Get());
}

Vec2 CardBombermanController::RootPoint() const {
    return (rootObject ? rootObject->transform() : transform()).Position();
}

void CardBombermanController::StealfhMode() {
    areaVision =
        _playerController && _playerController->IsCrouching() ? bomb_throw::kCrouchingVision : bomb_throw::kStandingVision;
}

// It never moves: it waits for the player, then watches from far away.
void CardBombermanController::BombermanMovement() {
    if (!_playerController || !playerPosition) return;
    distancePlayer = Vec2::Distance(RootPoint(), playerPosition->transform().Position());
    const bool alive = _playerController->PlayerLife() >= 1;
    if (areaVision >= distancePlayer && alive && randomMove) randomMove = false;
    // Out of sight, the radius falls back to 5.0 or 8.23. If a crouching player at distance 7
    // stands up while the radius is 5.0, it widens to 8.23 here, but randomMove is still true, so
    // the sighting and the jump to 29 come on the next frame.
    if (areaVision < distancePlayer) StealfhMode();
    if (distancePlayer <= areaVision && alive && !randomMove) {
        if (_bombermanAnimator) _bombermanAnimator->SetBool("isRandomMove", false);
        areaVision = kWatchVision;
    }
}

void CardBombermanController::OnAfterFrame() {
    if (randomMove || !playerPosition || !_bombermanAnimator) return;
    movement = (playerPosition->transform().Position() - transform().Position()).Normalized();
    // The distance was measured from rootObject, the direction from the thrower's own position. At
    // shootingArea or farther, the idle direction keeps its last value.
    if (shootingArea > distancePlayer) {
        _bombermanAnimator->SetFloat("IdleX", movement.x);
        _bombermanAnimator->SetFloat("IdleY", movement.y);
        _bombermanAnimator->SetFloat("Speed", 0.0f);
    }
}

void CardBombermanController::OnContact(const Collision2D& collision) {
    if (TakePlayerShot(collision, *this) && _bombermanSlider)
        _bombermanSlider->SetLife(bombermanLife);
}

void CardBombermanController::OnTriggerEnter(Collider2D& other) {
    bomb_throw::LowWallTrigger(other, bombRb.Get(), true);
}

void CardBombermanController::OnTriggerExit(Collider2D& other) {
    bomb_throw::LowWallTrigger(other, bombRb.Get(), false);
}

void CardBombermanController::BombermanDeath() {
    // The floor's script may call it on the frame the thrower falls by itself.
    if (dead_) return;
    // Set before the rest, so a second call returns at once and cannot touch the save again.
    dead_ = true;
    if (lifeBar) lifeBar->SetActive(false);
    GroundEnemy::LayBodyDown(bombermanRig.Get(), bombermanBoxCollider.Get(), bombermanRend.Get(),
                             bombermanMaterial);
    if (_bombermanAnimator) _bombermanAnimator->SetBool("IsDeath", true);
    // The two flags are tested separately, and each is saved as soon as it is raised. For a
    // thrower already recorded as fallen with the card dropped, only the body is laid down.
    SaveData& save = SaveSystem::LocalData();
    if (!save.cardBombermanDied) {
        save.cardBombermanDied = true;
        SaveSystem::Save();
    }
    if (!save.droppedBlueCard) {
        if (blueCard) blueCard->SetActive(true);
        save.droppedBlueCard = true;
        SaveSystem::Save();
    }
    CancelInvoke();
    StopAllSequences();
    Destroy(*this);
}

}  // namespace vb
