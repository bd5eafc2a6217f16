#pragma once
// The MCX's projectile, carried by its physics body.
#include "player/LaunchedProjectile.hpp"

namespace vb {

class McxBullet1 final : public LaunchedProjectile {};

}  // namespace vb
