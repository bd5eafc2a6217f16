/*
 * Registers arena 4's exit, which ArenaExitDoor gates on arena4DoorOpened.
 */
#include "world/doors/Door1Arena_04.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Door1Arena_04);

}  // namespace vb
