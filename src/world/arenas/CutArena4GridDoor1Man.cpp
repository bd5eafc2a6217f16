/*
 * Registers arena 4's cutscene component, whose play operation forwards to CutsceneManager::Play.
 */
#include "world/arenas/CutArena4GridDoor1Man.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutArena4GridDoor1Man);

}  // namespace vb
