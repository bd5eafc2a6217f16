#pragma once
// Everything that can be hurt: the player, every enemy, the boss, the safes
// and the pile of gold. Damage is a whole number of life points.

namespace vb {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void ApplyDamage(int damage) = 0;
};

}  // namespace vb
