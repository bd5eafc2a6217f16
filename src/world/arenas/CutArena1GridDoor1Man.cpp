/*
 * Registers arena 1's cutscene component, whose play operation forwards to CutsceneManager::Play.
 */
#include "world/arenas/CutArena1GridDoor1Man.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutArena1GridDoor1Man);

}  // namespace vb
