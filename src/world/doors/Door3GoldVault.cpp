/*
 * Registers the door to arena 2, whose flag handling lives in ArenaEntryDoor.
 */
#include "world/doors/Door3GoldVault.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Door3GoldVault);

}  // namespace vb
