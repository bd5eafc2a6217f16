#pragma once
// The cop: the melee enemy of the bank floors and the arenas. It wanders
// until it sees the player, runs after the player over the navigation mesh
// and strikes whoever is within reach. A crouching player is seen from
// nearer; once chasing, the cop keeps the player in sight from far away.
#include "enemies/CopsSlider.hpp"
#include "enemies/GroundEnemy.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "session/CameraShakeController.hpp"

namespace vb {

class CopController final : public GroundEnemy {
  public:
    int copLife = 5;
    // The cop sights and chases the player only from at least this far.
    float distancePlayerMin = 0.0f;
    // Rewritten by the vision rule: 3.1 or 5.0 while wandering, 36.7 in a chase.
    float visionArea = 5.0f;
    float attackArea = 1.0f;
    LayerMask playerLayer;
    int attackDamage = 1;
    Ref<Collider2D> hitAttack;
    Ref<Rigidbody2D> rigCop;
    Ref<BoxCollider2D> copBoxCollider;
    MaterialRef copMaterial;
    Ref<SpriteRenderer> copRend;
    int copsMoveDraw = 0;  // stands still until the first draw
    int copPowerUpGift = 0;
    Ref<AudioSource> _audioSourceButton;
    Ref<Animator> _playerAnimator;
    Ref<NavAgent> copAgent;
    Ref<Animator> _copAnimator;
    Ref<CopsSlider> _copsSlider;
    Ref<AudioSource> _audioSourceLoop;
    Ref<CameraShakeController> _cameraShakeController;

    // The vision radius for a player outside it: nearer when crouching.
    void StealthMode();
    // The strike check, every 0.5 s in every state.
    void AttackAnimation();
    // Deals one strike to the player and shakes the view.
    void CopAttack();

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnContact(const Collision2D& collision) override;

  protected:
    int& EnemyLife() override { return copLife; }
    float& VisionRadius() override { return visionArea; }
    int& MoveDraw() override { return copsMoveDraw; }
    int& PowerUpGift() override { return copPowerUpGift; }
    NavAgent* Agent() override { return copAgent.Get(); }
    Animator& BodyAnimator() override { return *_copAnimator; }
    EnemySlider* LifeBarHolder() override { return _copsSlider.Get(); }

  private:
    void CopMovement();
    void Chase();
    void CopDeath();
    void MovementAnimationPlayer();
    Sequence Strike();
};

}  // namespace vb
