/*
 * Registers the grid as a component; its fading is inherited whole from SeeThroughSprite.
 */
#include "world/props/GridTransparency.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(GridTransparency);

}  // namespace vb
