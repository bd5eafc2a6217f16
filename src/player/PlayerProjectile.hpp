#pragma once
// What the player's four projectiles share. A projectile waits in its
// weapon's pool until the weapon places it at the muzzle and activates it;
// it then flies straight ahead and returns to the pool (deactivates itself)
// when it touches anything solid, enters an enemy's trigger area, or its
// lifetime runs out. It never hurts anything by itself: the target calls
// OnHit with itself and the projectile hands over its damage.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "player/IProjectile.hpp"

namespace vb {

class PlayerProjectile : public Component, public IProjectile {
  public:
    float timeToBreak = 1.0f;  // lifetime, seconds of game time
    int damage = 1;            // life points taken per hit

    void Describe(Fields& f) override;
    void OnActivated() override;
    void OnContact(const Collision2D& collision) override;
    void OnTriggerEnter(Collider2D& other) override;

    void OnHit(IDamageable& target) override;

  protected:
    PlayerProjectile() = default;
    // Sets the projectile off, right after each activation.
    virtual void Launch() {}

  private:
    Sequence Lifetime();
};

}  // namespace vb
