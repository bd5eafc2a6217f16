/*
 * Registers arena 3's exit, which ArenaExitDoor gates on arena3DoorOpened.
 */
#include "world/doors/Door1Arena_03.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Door1Arena_03);

}  // namespace vb
