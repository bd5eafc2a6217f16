#pragma once
// A projectile that its physics body carries: on each activation the body is
// given its speed once, along the projectile's own right axis, and the
// physics world moves it from there. The Famas, MCX and Boito fire these.
#include "platform/physics/Rigidbody2D.hpp"
#include "player/PlayerProjectile.hpp"

namespace vb {

class LaunchedProjectile : public PlayerProjectile {
  public:
    float speed = 14.0f;  // units per second

    void Describe(Fields& f) override;

  protected:
    LaunchedProjectile() = default;
    void Launch() override;
};

}  // namespace vb
