#pragma once
// The Famas's projectile, carried by its physics body.
#include "player/LaunchedProjectile.hpp"

namespace vb {

class FamasBullet1 final : public LaunchedProjectile {};

}  // namespace vb
