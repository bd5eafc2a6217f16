/*
 * Registers the safe's inner box; its one operation is defined inline.
 */
#include "world/loot/SafeBoxController.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(SafeBoxController);

}  // namespace vb
