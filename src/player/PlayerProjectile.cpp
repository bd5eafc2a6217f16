#include "player/PlayerProjectile.hpp"

#include <string_view>

#include "platform/physics/Collider2D.hpp"
#include "services/RunRecord.hpp"

namespace vb {

namespace {
// Enemies whose trigger areas swallow a projectile, whether or not it hurt them.
constexpr std::string_view kEnemyTags[] = {"Security", "Cop", "Bomberman", "Military"};
}  // namespace

void PlayerProjectile::Describe(Fields& f) {
    f("timeToBreak", timeToBreak)("damage", damage);
}

void PlayerProjectile::OnActivated() {
    // Deactivation ended the last flight's lifetime; each flight gets a fresh one.
    StartSequence(Lifetime());
    Launch();
}

Sequence PlayerProjectile::Lifetime() {
    co_await Wait::Seconds(timeToBreak);
    gameObject().SetActive(false);
}

void PlayerProjectile::OnContact(const Collision2D&) {
    gameObject().SetActive(false);
}

void PlayerProjectile::OnTriggerEnter(Collider2D& other) {
    for (const std::string_view tag : kEnemyTags) {
        if (other.gameObject().CompareTag(tag)) {
            gameObject().SetActive(false);
            return;
        }
    }
}

void PlayerProjectile::OnHit(IDamageable& target) {
    RunRecord::Get().Count(RunCounter::RoundsHit);
    target.ApplyDamage(damage);
}

}  // namespace vb
