/*
 * Registers arena 1's exit, which ArenaExitDoor gates on arena1DoorOpened.
 */
#include "world/doors/Door1Arena_01.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Door1Arena_01);

}  // namespace vb
