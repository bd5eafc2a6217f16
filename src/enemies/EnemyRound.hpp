#pragma once
// What the enemies' rounds share (the guard's and the soldier's four kinds).
// A round waits in its gun's pool; switched on at the muzzle, it flies at the
// spot where the player stood at that moment, and goes back to the pool on
// touching anything or when its time is up. It hurts only the player, and
// only through the player's contact handler, which knows each kind by its
// tag and calls OnHit.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "player/IProjectile.hpp"

namespace vb {

class EnemyRound : public Component, public IProjectile {
  public:
    float speed = 8.0f;        // units per second
    float timeToBreak = 2.0f;  // seconds of flight before it goes back to the pool
    int damage = 1;
    Ref<Rigidbody2D> bulletRigidbody;
    Ref<GameObject> playerPosition;

    void Describe(Fields& f) override;
    void OnActivated() override;
    void OnContact(const Collision2D& collision) override;
    void OnHit(IDamageable& target) override;

  protected:
    EnemyRound() = default;

  private:
    Sequence TimeToBreak();
};

}  // namespace vb
