/*
 * Registers the gold pile's life bar; its setters are defined inline.
 */
#include "world/loot/GoldLife.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(GoldLife);

}  // namespace vb
