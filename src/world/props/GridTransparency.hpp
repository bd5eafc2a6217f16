#pragma once
// A grid of bars that fades while something is behind it.
#include "world/props/SeeThroughSprite.hpp"

namespace vb {

class GridTransparency final : public SeeThroughSprite {};

}  // namespace vb
