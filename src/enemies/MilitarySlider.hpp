#pragma once
// The soldier's life bar.
#include "enemies/EnemySlider.hpp"

namespace vb {

class MilitarySlider final : public EnemySlider {};

}  // namespace vb
