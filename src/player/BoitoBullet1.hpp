#pragma once
// The Boito's projectile, carried by its physics body.
#include "player/LaunchedProjectile.hpp"

namespace vb {

class BoitoBullet1 final : public LaunchedProjectile {};

}  // namespace vb
