#pragma once
// A grid of bars that fades while something is behind it.
#include "world/SeeThroughSprite.hpp"

namespace vb {

class GridTransparency final : public SeeThroughSprite {};

}  // namespace vb
