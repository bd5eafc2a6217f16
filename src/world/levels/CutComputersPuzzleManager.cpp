/*
 * Registers the component that exposes PlayCutsceneComputersPuzzle, a plain forward to Play().
 */
#include "world/levels/CutComputersPuzzleManager.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutComputersPuzzleManager);

}  // namespace vb
