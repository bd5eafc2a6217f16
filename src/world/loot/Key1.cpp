/*
 * Registers the key as a component; its pickup behaviour comes from StoryPickup.
 */
#include "world/loot/Key1.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Key1);

}  // namespace vb
