/*
 * Sets the body's velocity once per launch; without a Rigidbody2D, Launch does nothing.
 */
#include "player/LaunchedProjectile.hpp"

namespace vb {

void LaunchedProjectile::Describe(Fields& f) {
    f("speed", speed);
    PlayerProjectile::Describe(f);
}

void LaunchedProjectile::Launch() {
    if (Rigidbody2D* body = GetComponent<Rigidbody2D>())
        body->SetVelocity(transform().Right() * speed);
}

}  // namespace vb
