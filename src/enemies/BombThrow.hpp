#pragma once
// What both bomb throwers share: the pool of five bombs and the throw step.
// The two throwers are built differently (one walks the navigation mesh, one
// stands still with the blue card), but name their throwing fields alike, so
// these steps take either; each hands in its own vision radius and animator.
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Time.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/PlayerController.hpp"
#include "services/PoolingManager.hpp"

namespace vb::bomb_throw {

inline constexpr int kPoolSize = 5;
// Both throwers see the player this far: nearer while the player crouches.
inline constexpr float kCrouchingVision = 5.0f;
inline constexpr float kStandingVision = 8.23f;
// Bombs leave this far to the thrower's side.
inline constexpr float kBarrelOffset = 0.4f;

template <class Thrower>
void FillPool(Thrower& t) {
    t._poolingManager = PoolingManager::instance();
    if (t._poolingManager && t.bomb)
        t._poolingManager->ObjectPooling(t.pooledBombs, t.bomb, kPoolSize);
}

// One bomb out of the pool towards the side the player is on. False when the
// pool is empty: the rate is not spent, so the next frame tries again.
template <class Thrower>
bool Throw(Thrower& t, float side, const char* trigger, Animator* animator) {
    const Vec2 self = t.transform().Position();
    Transform& barrel = t.bombBarrel ? t.bombBarrel->transform() : t.transform();
    if (t.bombBarrel) barrel.SetPosition({self.x + side * kBarrelOffset, barrel.Position().y});
    GameObject* bomb =
        t._poolingManager ? t._poolingManager->GetPooledObjects(t.pooledBombs) : nullptr;
    if (!bomb) return false;
    bomb->transform().SetPosition(barrel.Position());
    bomb->transform().SetRotation(barrel.Rotation());
    bomb->SetActive(true);
    t.nextFireTime = Time::GameTime() + t.fireRate;
    if (animator) animator->SetTrigger(trigger);
    return true;
}

// The throw step: only strictly inside the vision radius and the throwing
// range, at a living player; to the left when the player is left of the
// thrower, else (the same x included) to the right.
template <class Thrower>
void ShootCondition(Thrower& t, float vision, Animator* animator) {
    if (!(vision > t.distancePlayer) || !t._playerController || !t.playerPosition) return;
    const float playerX = t.playerPosition->transform().Position().x;
    const float selfX = t.transform().Position().x;
    const bool ready = t._playerController->PlayerLife() >= 1 && t.distancePlayer < t.shootingArea;
    if (t.nextFireTime < Time::GameTime() && playerX < selfX && ready &&
        !Throw(t, -1.0f, "isAttackLeft", animator))
        return;
    if (t.nextFireTime < Time::GameTime() && playerX >= selfX && ready)
        Throw(t, 1.0f, "isAttackRight", animator);
}

// Bodies over low walls: they glide over while inside, and move freely again after.
inline void OverLowWall(Rigidbody2D* body, bool inside) {
    if (!body) return;
    body->SetBodyType(inside ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    if (!inside) body->SetConstraints(RigidbodyConstraints2D::None);
}

// A thrower's trigger area touching a low wall ("TileWall2") lets its bomb over it.
inline void LowWallTrigger(Collider2D& other, Rigidbody2D* bomb, bool inside) {
    if (other.gameObject().CompareTag("TileWall2")) OverLowWall(bomb, inside);
}

}  // namespace vb::bomb_throw
