#pragma once
// A corner stone of a wall that fades while something is behind it.
#include "world/props/SeeThroughSprite.hpp"

namespace vb {

class CornerstoneTransparency final : public SeeThroughSprite {};

}  // namespace vb
