#pragma once
// The security guard's pistol round. The player knows it by its tag, "SecurityBullet1".
#include "enemies/EnemyRound.hpp"

namespace vb {

class SecurityBullet1 final : public EnemyRound {};

}  // namespace vb
