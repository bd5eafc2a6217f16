#pragma once
// How a target recognises a shot of the player's: the object carries the
// tag "PlayerBullet" and one of the four weapons' projectile classes.
#include <string_view>

#include "platform/GameObject.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/IProjectile.hpp"

namespace vb {

inline constexpr std::string_view kPlayerBulletTag = "PlayerBullet";

// The first of Ak47Bullet1, FamasBullet1, McxBullet1 and BoitoBullet1 on the
// object, in that order, or nullptr.
IProjectile* FindPlayerProjectile(const GameObject& object);

// The hit handler every target shares: a contact with a player's shot hands
// the shot's damage to `target`, which flashes and sounds as the hit counts
// or not (player/HitFeedback.hpp). True when the contact was a player's
// shot, whether or not it carried damage; the caller then refreshes its life bar.
bool TakePlayerShot(const Collision2D& collision, IDamageable& target);

}  // namespace vb
