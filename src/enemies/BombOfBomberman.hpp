#pragma once
// A thrown bomb. It flies straight to where the player stood when it was
// thrown and lies there on a one-second fuse, or goes off at once on touching
// anything on the way. The blast shakes the view, sends the shock wave over
// the screen and, on a phone, a pulse through the player's hands; it hurts a
// player inside its radius once. Then the bomb goes back to its pool.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace vb {

class CameraShakeController;
class HapticFeedbackManager;
class PlayerController;
class ShockWaveManager;

class BombOfBomberman final : public Component {
  public:
    int damage = 1;
    float areaToApplyDamage = 1.2f;  // blast radius
    float timeToDestroy = 0.0f;      // kept for the scenes
    // This flight's speed: the scene's for a bomb's first throw, then finalBombSpeed.
    float initialBombSpeed = 6.0f;
    float finalBombSpeed = 6.0f;
    Ref<GameObject> bombObject;  // carries the bomb's sound source
    Ref<Rigidbody2D> _bombRb;
    Ref<CircleCollider2D> _bombCircleCollider;
    Ref<Animator> _bombAnimator;
    bool bombExploded = false;
    Ref<Collider2D> hitBomb;
    bool alreadyHit = false;  // this explosion has hurt the player
    LayerMask playerLayer;
    Ref<PlayerController> _playerController;
    Ref<GameObject> playerPosition;
    Vec2 targetPosition{};
    float distancePlayer = 0.0f;
    Ref<ShockWaveManager> _shockWaveManager;
    Ref<HapticFeedbackManager> _hapticFeedbackMan;
    Ref<AudioSource> _audioThrowBomb;
    Ref<CameraShakeController> _cameraShakeController;
    bool isPC = true;
    bool isMobile = false;

    // Goes off where it lies, once; touching anything on the way leads here too.
    void BombExplodesOnObject();

    void Describe(Fields& f) override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnContact(const Collision2D& collision) override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

  private:
    void Explode();
    Sequence Fuse();
    Sequence Blast(float delay);
    Sequence PutAway(float delay);

    SequenceHandle fuse_;
};

}  // namespace vb
