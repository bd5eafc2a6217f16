#pragma once
// The armed camera's round: flies at where the player stood when it left,
// through walls and everything else, and ends only on the player (whom it
// hurts itself) or when its time is up.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "player/IProjectile.hpp"

namespace vb {

class PlayerController;

class ArmedCameraBullet1 : public Component, public IProjectile {
  public:
    float bulletSpeed = 6.0f;  // units per second
    float timeToBreak = 2.5f;  // seconds of flight
    int damage = 1;
    Ref<Rigidbody2D> bulletRigidbody;
    Ref<PlayerController> _playerController;
    Ref<GameObject> playerPosition;

    void Describe(Fields& f) override;
    void OnActivated() override;
    void OnStart() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnHit(IDamageable& damageable) override;

  private:
    Sequence TimeToBreak();
};

}  // namespace vb
