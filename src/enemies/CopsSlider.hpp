#pragma once
// The cop's life bar.
#include "enemies/EnemySlider.hpp"

namespace vb {

class CopsSlider final : public EnemySlider {};

}  // namespace vb
