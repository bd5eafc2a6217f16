/*
 * Registers arena 2's exit, which ArenaExitDoor gates on arena2DoorOpened.
 */
#include "world/doors/Door1Arena_02.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Door1Arena_02);

}  // namespace vb
