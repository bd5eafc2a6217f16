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
    // The vision rule gives it 3.1 or 5.0 while wandering, 36.7 in a chase.
    CopController() : GroundEnemy(5, 5.0f) {}

    // The cop sights and chases the player only from at least this far.
    float distancePlayerMin = 0.0f;
    float attackArea = 1.0f;
    LayerMask playerLayer;
    int attackDamage = 1;
    Ref<Collider2D> hitAttack;
    Ref<AudioSource> _audioSourceButton;
    Ref<Animator> _playerAnimator;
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

  private:
    void CopMovement();
    void Chase();
    void CopDeath();
    void MovementAnimationPlayer();
    Sequence Strike();
};

}  // namespace vb
