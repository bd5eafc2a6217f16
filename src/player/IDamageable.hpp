#pragma once
// Everything that can be hurt: the player, every enemy, the boss, the safes
// and the pile of gold. Damage is a whole number of life points.

namespace vb {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void ApplyDamage(int damage) = 0;
    // Whether a round would count now: a boss in the air, a burst safe or a
    // spent pile shrugs it off. What a player sees of a hit follows it.
    virtual bool TakesHits() { return true; }
    // Whether the target sounds its own hits (the safes clang); others get
    // the shared hit sound.
    virtual bool SoundsOwnHits() const { return false; }
};

}  // namespace vb
