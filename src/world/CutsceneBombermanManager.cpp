/*
 * Registers the bomb thrower's cutscene, whose named operation forwards to CutsceneManager::Play.
 */
#include "world/CutsceneBombermanManager.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutsceneBombermanManager);

}  // namespace vb
