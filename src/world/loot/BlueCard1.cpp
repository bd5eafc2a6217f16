/*
 * Registers the blue card as a component; its pickup behaviour comes from StoryPickup.
 */
#include "world/loot/BlueCard1.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(BlueCard1);

}  // namespace vb
