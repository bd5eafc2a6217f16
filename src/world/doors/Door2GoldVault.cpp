/*
 * Registers the door to arena 1, whose flag handling lives in ArenaEntryDoor.
 */
#include "world/doors/Door2GoldVault.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Door2GoldVault);

}  // namespace vb
