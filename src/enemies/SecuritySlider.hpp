#pragma once
// The security guard's life bar.
#include "enemies/EnemySlider.hpp"

namespace vb {

class SecuritySlider final : public EnemySlider {};

}  // namespace vb
