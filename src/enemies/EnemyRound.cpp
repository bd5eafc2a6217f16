/*
 * Sends a pooled round in a straight line towards the place the player held when the round was
 * switched on. The velocity is set once, on activation, so the round does not steer. Contact or
 * the timer, whichever comes first, switches it off.
 */
#include "enemies/EnemyRound.hpp"

#include "platform/Engine.hpp"

namespace vb {

void EnemyRound::Describe(Fields& f) {
    f("speed", speed)("timeToBreak", timeToBreak)("damage", damage)(
        "bulletRigidbody", bulletRigidbody)("playerPosition", playerPosition);
}

void EnemyRound::OnActivated() {
    bulletRigidbody = GetComponent<Rigidbody2D>();
    playerPosition = FindWithTag("Player");
    if (bulletRigidbody && playerPosition) {
        const Vec2 toPlayer = playerPosition->transform().Position() - transform().Position();
        // Normalizing makes the speed independent of how far away the player is.
        bulletRigidbody->SetVelocity(toPlayer.Normalized() * speed);
    }
    // Switching off ended the last flight's timer; each flight gets its own.
    StartSequence(TimeToBreak());
}

Sequence EnemyRound::TimeToBreak() {
    co_await Wait::Seconds(timeToBreak);
    gameObject().SetActive(false);
}

void EnemyRound::OnContact(const Collision2D&) {
    gameObject().SetActive(false);
}

void EnemyRound::OnHit(IDamageable& target) {
    target.ApplyDamage(damage);
}

}  // namespace vb
