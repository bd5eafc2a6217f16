/*
 * Registers the tube as a component; its fading is inherited whole from SeeThroughSprite.
 */
#include "world/props/TubeTransparency.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(TubeTransparency);

}  // namespace vb
