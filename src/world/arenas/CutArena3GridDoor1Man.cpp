/*
 * Registers arena 3's cutscene component, whose play operation forwards to CutsceneManager::Play.
 */
#include "world/arenas/CutArena3GridDoor1Man.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutArena3GridDoor1Man);

}  // namespace vb
