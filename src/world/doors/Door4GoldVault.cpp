/*
 * Registers the door to arena 3, whose flag handling lives in ArenaEntryDoor.
 */
#include "world/doors/Door4GoldVault.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Door4GoldVault);

}  // namespace vb
