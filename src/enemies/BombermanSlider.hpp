#pragma once
// The bomb thrower's life bar.
#include "enemies/EnemySlider.hpp"

namespace vb {

class BombermanSlider final : public EnemySlider {};

}  // namespace vb
