#pragma once
// The security guard: wanders and sights the player like the cop, but chases
// with its pistol drawn and fires at the player instead of striking. Seen
// from anywhere within its radius, however near.
#include "enemies/GlockController.hpp"
#include "enemies/GroundEnemy.hpp"
#include "enemies/SecuritySlider.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

class SecurityController final : public GroundEnemy {
  public:
    // The vision rule gives it 3.1 or 5.0 while wandering, 29 in a chase.
    SecurityController() : GroundEnemy(4, 5.0f) {}

    Ref<Animator> _playerAnimator;
    Ref<GameObject> weaponHolder;
    Ref<GlockController> _glockController;
    Ref<Animator> _glockAnimator;
    Ref<AudioSource> _audioDeathSecurity;

    // The vision radius for a player outside it: nearer when crouching.
    // Spelt so: it is the name a scene binds the operation by.
    void StealfhMode();

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

  protected:
    void FireWhileChasing() override;

  private:
    void SecurityMovement();
    void SecurityDeath();
};

}  // namespace vb
