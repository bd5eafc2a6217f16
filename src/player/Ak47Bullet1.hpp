#pragma once
// The AK47's projectile: moved by hand every frame along its own right axis,
// which the weapon lined up with the muzzle.
#include "player/PlayerProjectile.hpp"

namespace vb {

class Ak47Bullet1 final : public PlayerProjectile {
  public:
    float bulletSpeed = 14.0f;  // units per second

    void Describe(Fields& f) override;
    void OnFrame() override;
};

}  // namespace vb
