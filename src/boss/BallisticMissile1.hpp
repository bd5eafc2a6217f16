#pragma once
// A homing missile of the boss's launcher. For `chaseTime` seconds after its
// launch it flies straight at the player (its nose turns after it more
// slowly), then coasts on. It bursts on touching anything, once: the view
// shakes, the shock wave crosses the screen, a phone pulses, and a player
// inside `areaToApplyDamage` is hurt once. Half a second later it is back in
// its pool, and flies at `finalSpeed` from then on.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/CapsuleCollider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/ParticleEmitter.hpp"

namespace vb {

class CameraShakeController;
class HapticFeedbackManager;
class PlayerController;
class ShockWaveManager;

class BallisticMissile1 final : public Component {
  public:
    int damage = 1;
    float areaToApplyDamage = 1.2f;
    // This flight's speed: the scene's on a missile's first launch, then finalSpeed.
    float initialSpeed = 7.0f;
    float finalSpeed = 6.0f;
    float rotateSpeed = 4.0f;
    float chaseTime = 2.0f;
    Ref<GameObject> ballisticMissileObject;  // kept for the scenes
    Ref<Rigidbody2D> _ballisticMissileRb;
    Ref<CapsuleCollider2D> _ballisticMissileCapsuleCollider;
    Ref<Animator> _ballisticMissileAnim;
    float timeCount = 0.0f;
    bool missileExploded = false;
    Ref<Collider2D> hitBallisticMissile;
    bool alreadyHit = false;
    float rotateToTarget = 0.0f;  // degrees about the view axis
    Ref<ParticleEmitter> missileSmoke;
    Ref<AudioSource> _ExplosionSound;
    LayerMask playerLayer;
    Ref<PlayerController> _playerController;
    Ref<ShockWaveManager> _shockWaveManager;
    Ref<HapticFeedbackManager> _hapticFeedbackMan;
    Ref<CameraShakeController> _cameraShakeController;
    bool isMobile = false;

    // Bursts where it is, once.
    void Explode();

    void Describe(Fields& f) override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnContact(const Collision2D& collision) override;

  private:
    bool PlayerAlive() const;
    Sequence Blast();
    Sequence PutAway();
};

}  // namespace vb
