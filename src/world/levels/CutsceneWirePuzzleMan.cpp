/*
 * Registers the component that exposes PlayCutsceneWirePuzzle, a plain forward to Play().
 */
#include "world/levels/CutsceneWirePuzzleMan.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutsceneWirePuzzleMan);

}  // namespace vb
