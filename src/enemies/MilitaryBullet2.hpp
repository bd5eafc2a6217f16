#pragma once
// One of the soldier's four round kinds; the gun's template picks which. The player knows it by its
// tag, "MilitaryBullet2".
#include "enemies/EnemyRound.hpp"

namespace vb {

class MilitaryBullet2 final : public EnemyRound {};

}  // namespace vb
