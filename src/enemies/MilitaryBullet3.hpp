#pragma once
// One of the soldier's four round kinds; the gun's template picks which. The player knows it by its
// tag, "MilitaryBullet3".
#include "enemies/EnemyRound.hpp"

namespace vb {

class MilitaryBullet3 final : public EnemyRound {};

}  // namespace vb
