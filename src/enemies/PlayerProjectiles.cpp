/*
 * Sorts the player's shots out of a target's contacts and passes their damage on. The tag decides
 * whether a contact is a shot at all; the projectile class decides whether there is damage to
 * deliver and feedback to show.
 */
#include "enemies/PlayerProjectiles.hpp"

#include "player/Ak47Bullet1.hpp"
#include "player/BoitoBullet1.hpp"
#include "player/FamasBullet1.hpp"
#include "player/HitFeedback.hpp"
#include "player/McxBullet1.hpp"

namespace vb {

IProjectile* FindPlayerProjectile(const GameObject& object) {
    if (auto* p = object.GetComponent<Ak47Bullet1>()) return p;
    if (auto* p = object.GetComponent<FamasBullet1>()) return p;
    if (auto* p = object.GetComponent<McxBullet1>()) return p;
    if (auto* p = object.GetComponent<BoitoBullet1>()) return p;
    return nullptr;
}

bool TakePlayerShot(const Collision2D& collision, IDamageable& target) {
    const GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(kPlayerBulletTag)) return false;
    // Asked before the damage lands: a hit that takes the last life still counts, though TakesHits
    // would be false afterwards.
    const bool counts = target.TakesHits();
    if (IProjectile* projectile = FindPlayerProjectile(*other)) {
        projectile->OnHit(target);
        HitFeedback::Show(target, counts);
    }
    return true;
}

}  // namespace vb
