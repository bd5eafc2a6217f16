/*
 * Registers the corner stone; its fading comes from SeeThroughSprite.
 */
#include "world/props/CornerstoneTransparency.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CornerstoneTransparency);

}  // namespace vb
