/*
 * Registers the door to arena 4, whose flag handling lives in ArenaEntryDoor.
 */
#include "world/doors/Door5GoldVault.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Door5GoldVault);

}  // namespace vb
