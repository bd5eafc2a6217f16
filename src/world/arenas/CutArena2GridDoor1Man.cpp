/*
 * Registers arena 2's cutscene component, whose play operation forwards to CutsceneManager::Play.
 */
#include "world/arenas/CutArena2GridDoor1Man.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutArena2GridDoor1Man);

}  // namespace vb
