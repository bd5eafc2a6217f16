/*
 * Moves the bullet by speed times frame time, so at 14 units per second a 0.5 second flight covers
 * 7 units.
 */
#include "player/Ak47Bullet1.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Time.hpp"

namespace vb {

VB_COMPONENT(Ak47Bullet1);

void Ak47Bullet1::Describe(Fields& f) {
    f("bulletSpeed", bulletSpeed);
    PlayerProjectile::Describe(f);
}

void Ak47Bullet1::OnFrame() {
    transform().Translate(transform().Right() * (bulletSpeed * Time::DeltaTime()));
}

}  // namespace vb
