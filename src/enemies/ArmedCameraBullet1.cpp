/*
 * Aims a pooled round once and then leaves it to the physics. OnActivated reads the player's
 * position, sets the velocity and starts the timer; nothing steers the round afterwards.
 * OnTriggerEnter or the timer switches the object off, whichever comes first, and the next
 * activation aims afresh.
 */
#include "enemies/ArmedCameraBullet1.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/PlayerController.hpp"

namespace vb {

VB_COMPONENT(ArmedCameraBullet1);

void ArmedCameraBullet1::Describe(Fields& f) {
    f("bulletSpeed", bulletSpeed)("timeToBreak", timeToBreak)("damage", damage)(
        "bulletRigidbody", bulletRigidbody)("_playerController", _playerController)(
        "playerPosition", playerPosition);
}

void ArmedCameraBullet1::OnStart() {
    _playerController = FindObjectOfType<PlayerController>();
}

void ArmedCameraBullet1::OnActivated() {
    playerPosition = FindWithTag("Player");
    // A round may reach the player in the physics step before it has started.
    if (!_playerController && playerPosition)
        _playerController = playerPosition->GetComponent<PlayerController>();
    // Normalizing makes the speed independent of the distance: with the player 3 to the right and
    // 4 up, a bulletSpeed of 6 gives a velocity of (3.6, 4.8).
    if (bulletRigidbody && playerPosition) {
        const Vec2 toPlayer = playerPosition->transform().Position() - transform().Position();
        bulletRigidbody->SetVelocity(toPlayer.Normalized() * bulletSpeed);
    }
    // Switching off ended the last flight's timer; each flight gets its own.
    StartSequence(TimeToBreak());
}

Sequence ArmedCameraBullet1::TimeToBreak() {
    co_await Wait::Seconds(timeToBreak);
    gameObject().SetActive(false);
}

void ArmedCameraBullet1::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (_playerController) _playerController->ApplyDamage(damage);
    gameObject().SetActive(false);
}

void ArmedCameraBullet1::OnHit(IDamageable& damageable) {
    damageable.ApplyDamage(damage);
}

}  // namespace vb
