#pragma once
// A round of the boss's mini-gun: the guard's round, under its own name. The
// player knows it by its tag, "MiniGunBullet1".
#include "enemies/EnemyRound.hpp"

namespace vb {

class MiniGunBullet1 final : public EnemyRound {};

}  // namespace vb
