/*
 * Flies a pooled missile through one launch after another. OnFrame advances the clock that
 * OnPhysicsStep reads to decide whether to keep steering, until a contact or the Explode operation
 * ends the flight. Explode starts two sequences, Blast for the damage and PutAway for the return,
 * and OnDeactivated then readies the state for the next launch. missileExploded ties these
 * together: while it is set, the missile neither steers nor bursts again.
 */
#include "boss/BallisticMissile1.hpp"

#include <cmath>

#include "boss/BossEffects.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Math.hpp"
#include "platform/physics/Physics2D.hpp"
#include "player/PlayerController.hpp"
#include "services/GameManager.hpp"
#include "services/HapticFeedbackManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"
#include "session/CameraShakeController.hpp"
#include "session/ShockWaveManager.hpp"

namespace vb {

VB_COMPONENT(BallisticMissile1);

namespace {
constexpr float kShakeIntensity = 5.0f;
constexpr float kShakeTime = 0.2f;
constexpr float kPutAwayAfter = 0.5f;
}  // namespace

// _cameraShakeController is not listed here; OnStart looks it up in the scene.
void BallisticMissile1::Describe(Fields& f) {
    f("damage", damage)("areaToApplyDamage", areaToApplyDamage)("initialSpeed", initialSpeed)(
        "finalSpeed", finalSpeed)("rotateSpeed", rotateSpeed)("chaseTime", chaseTime)(
        "ballisticMissileObject", ballisticMissileObject)(
        "_ballisticMissileRb", _ballisticMissileRb)("_ballisticMissileCapsuleCollider",
                                                    _ballisticMissileCapsuleCollider)(
        "_ballisticMissileAnim", _ballisticMissileAnim)("timeCount", timeCount)(
        "missileExploded", missileExploded)("hitBallisticMissile", hitBallisticMissile)(
        "alreadyHit", alreadyHit)("rotateToTarget", rotateToTarget)("missileSmoke", missileSmoke)(
        "_ExplosionSound", _ExplosionSound)("playerLayer", playerLayer)(
        "_playerController", _playerController)("_shockWaveManager", _shockWaveManager)(
        "_hapticFeedbackMan", _hapticFeedbackMan)("isMobile", isMobile);
    f.Operation("Explode", &BallisticMissile1::Explode);
}

void BallisticMissile1::OnActivated() {
    if (missileSmoke) missileSmoke->Play();
}

void BallisticMissile1::OnStart() {
    if (GameManager* manager = GameManager::Instance())
        if (const ChangePlatformManager* platform = manager->ChangePlatformManager())
            isMobile = platform->IsMobile();
    _playerController = FindObjectOfType<PlayerController>();
    _cameraShakeController = FindObjectOfType<CameraShakeController>();
    // A pooled missile is made from a template, which cannot point at the
    // scene's shock wave or the kept haptics service: it finds them.
    if (!_shockWaveManager) _shockWaveManager = FindObjectOfType<ShockWaveManager>();
    if (!_hapticFeedbackMan) _hapticFeedbackMan = FindObjectOfType<HapticFeedbackManager>();
}

void BallisticMissile1::OnFrame() {
    timeCount += Time::DeltaTime();
}

// A player that was not found counts as dead, so callers may use _playerController without a check
// once this is true.
bool BallisticMissile1::PlayerAlive() const {
    return _playerController && _playerController->PlayerLife() >= 1;
}

// It heads straight for the player; only its nose lags behind.
void BallisticMissile1::OnPhysicsStep() {
    // Returning early leaves the last velocity in place, which is what lets the missile coast on
    // after the chase.
    if (timeCount >= chaseTime || !PlayerAlive() || missileExploded) return;
    const Vec2 d =
        (_playerController->transform().Position() - transform().Position()).Normalized();
    rotateToTarget = std::atan2(d.y, d.x) * kRad2Deg;
    // Each step closes a fraction of the remaining angle. With a step of 0.02 s and rotateSpeed 4
    // that is 0.08, so a nose 90 degrees off turns 7.2 degrees, then less and less.
    transform().SetRotation(
        Mathf::LerpAngle(transform().Rotation(), rotateToTarget, Time::FixedStep() * rotateSpeed));
    if (_ballisticMissileRb) _ballisticMissileRb->SetVelocity(d * initialSpeed);
}

void BallisticMissile1::OnContact(const Collision2D&) {
    Explode();
}

void BallisticMissile1::Explode() {
    // The missile stays active for half a second after bursting; without this check a second call
    // would replay the effects and start both sequences again.
    if (missileExploded) return;
    missileExploded = true;
    initialSpeed = 0.0f;
    if (missileSmoke) missileSmoke->Stop();
    PlayEffect(_ExplosionSound, Fx::MissileExplosion);
    if (_ballisticMissileAnim) _ballisticMissileAnim->SetBool("Kaboom", true);
    if (SaveSystem::LocalData().vibrationEnabled && isMobile && _hapticFeedbackMan)
        _hapticFeedbackMan->MediumFeedback();
    boss::Shake(_cameraShakeController, kShakeIntensity, kShakeTime);
    if (_shockWaveManager && _shockWaveManager->gameObject().ActiveInHierarchy())
        _shockWaveManager->ActivateShockWave();
    if (_ballisticMissileRb) _ballisticMissileRb->SetVelocity({});
    // With its velocity cleared, its collider off and its body kinematic, the burst missile stays
    // in place while the animation plays. OnDeactivated restores the collider and the dynamic
    // body.
    if (_ballisticMissileCapsuleCollider) _ballisticMissileCapsuleCollider->SetEnabled(false);
    if (_ballisticMissileRb) {
        _ballisticMissileRb->SetBodyType(RigidbodyType2D::Kinematic);
        _ballisticMissileRb->SetFreezeRotation(true);
    }
    StartSequence(Blast());
    StartSequence(PutAway());
}

// On the next frame, where the missile burst.
Sequence BallisticMissile1::Blast() {
    co_await Wait::Seconds(0.0f);
    // The overlap only answers whether something on playerLayer is in reach; the damage goes to
    // the player found in OnStart. alreadyHit limits it to one hit per flight.
    hitBallisticMissile =
        Physics2D::OverlapCircle(transform().Position(), areaToApplyDamage, playerLayer);
    if (hitBallisticMissile && PlayerAlive() && !alreadyHit) {
        alreadyHit = true;
        _playerController->ApplyDamage(damage);
    }
}

Sequence BallisticMissile1::PutAway() {
    co_await Wait::Seconds(kPutAwayAfter);
    // Explode left the speed at 0, so it must be set before the missile can be reused. With the
    // defaults it goes from 7 to 0 on bursting, then to 6 for later flights.
    initialSpeed = finalSpeed;
    gameObject().SetActive(false);
}

void BallisticMissile1::OnDeactivated() {
    if (_shockWaveManager) _shockWaveManager->ResetShockWave();
    alreadyHit = false;
    missileExploded = false;
    if (_ballisticMissileCapsuleCollider) _ballisticMissileCapsuleCollider->SetEnabled(true);
    if (_ballisticMissileRb) _ballisticMissileRb->SetBodyType(RigidbodyType2D::Dynamic);
    // Without this the next flight would start with its chase time partly or wholly used up.
    timeCount = 0.0f;
}

}  // namespace vb
