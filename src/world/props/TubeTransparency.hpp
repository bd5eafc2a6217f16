#pragma once
// A tube that fades while something is behind it.
#include "world/props/SeeThroughSprite.hpp"

namespace vb {

class TubeTransparency final : public SeeThroughSprite {};

}  // namespace vb
