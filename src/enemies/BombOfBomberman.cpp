/*
 * Carries a pooled bomb through one flight, one explosion and its reset for the next throw.
 * OnActivated fixes the target, OnFrame moves the bomb there and lights the fuse, and either the
 * fuse or a collision leads to Explode. That starts two timed sequences: Blast checks for the
 * player, and PutAway deactivates the object. OnDeactivated then restores the flags, collider and
 * body type. The flag bombExploded ties these paths together, so each flight ends in a single
 * explosion.
 */
#include "enemies/BombOfBomberman.hpp"

#include "enemies/BombThrow.hpp"
#include "enemies/GroundEnemy.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/physics/Physics2D.hpp"
#include "services/GameManager.hpp"
#include "services/HapticFeedbackManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"
#include "session/CameraShakeController.hpp"
#include "session/ShockWaveManager.hpp"

namespace vb {

VB_COMPONENT(BombOfBomberman);

namespace {
// Distance from the target, in world units, at which the bomb counts as arrived.
constexpr float kOnTarget = 0.01f;
constexpr float kFuseTime = 1.0f;
constexpr float kShakeIntensity = 2.0f;
constexpr float kShakeTime = 0.2f;
// Seconds from the explosion until the bomb is deactivated.
constexpr float kPutAwayAfter = 0.65f;
constexpr std::string_view kLowWallTag = "TileWall2";
}  // namespace

void BombOfBomberman::Describe(Fields& f) {
    f("damage", damage)("areaToApplyDamage", areaToApplyDamage)("timeToDestroy", timeToDestroy)(
        "initialBombSpeed", initialBombSpeed)("finalBombSpeed", finalBombSpeed)(
        "bombObject", bombObject)("_bombRb", _bombRb)("_bombCircleCollider", _bombCircleCollider)(
        "_bombAnimator", _bombAnimator)("bombExploded", bombExploded)("hitBomb", hitBomb)(
        "alreadyHit", alreadyHit)("playerLayer", playerLayer)(
        "_playerController", _playerController)("playerPosition", playerPosition)(
        "targetPosition", targetPosition)("distancePlayer", distancePlayer)(
        "_shockWaveManager", _shockWaveManager)("_hapticFeedbackMan", _hapticFeedbackMan)(
        "_audioThrowBomb", _audioThrowBomb)("isPC", isPC)("isMobile", isMobile);
    f.Operation("BombExplodesOnObject", &BombOfBomberman::BombExplodesOnObject);
}

void BombOfBomberman::OnActivated() {
    playerPosition = FindWithTag("Player");
    // The position is copied once per activation, so the bomb does not follow a player who moves
    // afterwards.
    if (playerPosition) targetPosition = playerPosition->transform().Position();
    _playerController = FindObjectOfType<PlayerController>();
    // A pooled bomb is its level's, but the shock wave and haptics are the
    // scene's: a template cannot point at them, so the bomb finds them.
    if (!_shockWaveManager) _shockWaveManager = FindObjectOfType<ShockWaveManager>();
    if (!_hapticFeedbackMan) _hapticFeedbackMan = FindObjectOfType<HapticFeedbackManager>();
    // A reused bomb starts its look afresh: no fuse glowing from its last flight.
    if (_bombAnimator) _bombAnimator->SetBool("WillExplode", false);
    if (bombObject) _audioThrowBomb = bombObject->GetComponent<AudioSource>();
    PlayEffect(_audioThrowBomb, Fx::BombActivated);
}

void BombOfBomberman::OnStart() {
    if (GameManager* manager = GameManager::Instance()) {
        if (const ChangePlatformManager* platform = manager->ChangePlatformManager()) {
            isPC = platform->IsPC();
            isMobile = platform->IsMobile();
        }
    }
    _cameraShakeController = FindObjectOfType<CameraShakeController>();
}

void BombOfBomberman::OnFrame() {
    const Vec2 at = transform().Position();
    if (playerPosition) distancePlayer = Vec2::Distance(at, playerPosition->transform().Position());
    const Vec2 toTarget = targetPosition - at;
    // A step longer than the remaining distance lands exactly on the target instead of
    // overshooting. At speed 6 and a frame of 0.02 s the step is 0.12, so a bomb 0.1 away arrives
    // this frame. The same test spares a bomb already on target from normalising a zero vector.
    const float step = initialBombSpeed * Time::DeltaTime();
    const Vec2 next =
        toTarget.Length() <= step ? targetPosition : at + toTarget.Normalized() * step;
    transform().SetPosition(next);
    // One fuse burns at a time; only a bomb still whole lights one.
    if (Vec2::Distance(next, targetPosition) <= kOnTarget && !bombExploded && !fuse_.Running())
        fuse_ = StartSequence(Fuse());
}

Sequence BombOfBomberman::Fuse() {
    initialBombSpeed = 0.0f;
    if (_bombAnimator) _bombAnimator->SetBool("WillExplode", true);
    co_await Wait::Seconds(kFuseTime);
    // A collision during the wait may already have set the bomb off.
    if (bombExploded) co_return;
    Explode();
}

void BombOfBomberman::OnContact(const Collision2D&) {
    BombExplodesOnObject();
}

void BombOfBomberman::BombExplodesOnObject() {
    // Several contacts can arrive for one bomb; those after the first end here.
    if (bombExploded) return;
    initialBombSpeed = 0.0f;
    Explode();
}

void BombOfBomberman::Explode() {
    // Set before anything else, so further contacts are ignored and OnFrame lights no new fuse
    // while the explosion plays.
    bombExploded = true;
    // Ends a fuse still waiting when a collision came first, which would otherwise outlast this
    // explosion.
    StopSequence(fuse_);
    PlayEffect(_audioThrowBomb, Fx::BombExplosion);
    if (_bombAnimator) _bombAnimator->SetBool("Kaboom", true);
    if (_cameraShakeController) _cameraShakeController->ShakeCamera(kShakeIntensity, kShakeTime);
    if (SaveSystem::LocalData().vibrationEnabled && isMobile && _hapticFeedbackMan)
        _hapticFeedbackMan->MediumFeedback();
    if (_shockWaveManager && _shockWaveManager->gameObject().ActiveInHierarchy())
        _shockWaveManager->ActivateShockWave();
    // The bomb is held still while it explodes: no velocity, no collisions and no push from
    // physics. Blast does not need the bomb's collider, since it makes its own circle query.
    if (_bombRb) _bombRb->SetVelocity({});
    if (_bombCircleCollider) _bombCircleCollider->SetEnabled(false);
    if (_bombRb) {
        _bombRb->SetBodyType(RigidbodyType2D::Kinematic);
        _bombRb->SetFreezeRotation(true);
    }
    // Blast has to finish before PutAway, because deactivating the bomb clears alreadyHit.
    StartSequence(Blast(0.0f));
    StartSequence(PutAway(kPutAwayAfter));
}

Sequence BombOfBomberman::Blast(float delay) {
    co_await Wait::Seconds(delay);
    // The mask limits the query to playerLayer, so walls and enemies inside the radius are not
    // reported. A player with no life left takes no further damage.
    hitBomb = Physics2D::OverlapCircle(transform().Position(), areaToApplyDamage, playerLayer);
    if (hitBomb && _playerController && _playerController->PlayerLife() >= 1 && !alreadyHit) {
        alreadyHit = true;
        _playerController->ApplyDamage(damage);
    }
}

Sequence BombOfBomberman::PutAway(float delay) {
    co_await Wait::Seconds(delay);
    // Both ways of exploding leave initialBombSpeed at zero. Without this line a reused bomb would
    // hang where it was thrown from.
    initialBombSpeed = finalBombSpeed;
    if (_bombAnimator) _bombAnimator->SetBool("Kaboom", false);
    gameObject().SetActive(false);
}

void BombOfBomberman::OnDeactivated() {
    if (_shockWaveManager) _shockWaveManager->ResetShockWave();
    // If this stayed true, the next flight could neither light its fuse nor explode on contact.
    bombExploded = false;
    alreadyHit = false;
    if (_bombCircleCollider) _bombCircleCollider->SetEnabled(true);
    if (_bombRb) _bombRb->SetBodyType(RigidbodyType2D::Dynamic);
}

void BombOfBomberman::OnTriggerEnter(Collider2D& other) {
    // Only the low wall's tag matters here. Inside it the body is kinematic; on leaving,
    // OverLowWall makes it dynamic again and clears its constraints.
    if (other.gameObject().CompareTag(kLowWallTag)) bomb_throw::OverLowWall(_bombRb.Get(), true);
}

void BombOfBomberman::OnTriggerExit(Collider2D& other) {
    if (other.gameObject().CompareTag(kLowWallTag)) bomb_throw::OverLowWall(_bombRb.Get(), false);
}

}  // namespace vb
