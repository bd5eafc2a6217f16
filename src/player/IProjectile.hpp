#pragma once
// A projectile hands its damage to what it touched: the target looks the
// projectile up and calls OnHit with itself.
#include "player/IDamageable.hpp"

namespace vb {

class IProjectile {
public:
    virtual ~IProjectile() = default;
    virtual void OnHit(IDamageable& target) = 0;
};

}  // namespace vb
