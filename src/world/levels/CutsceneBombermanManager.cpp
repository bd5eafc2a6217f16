/*
 * Registers the component that exposes PlayCutsceneBomberman, a plain forward to Play().
 */
#include "world/levels/CutsceneBombermanManager.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutsceneBombermanManager);

}  // namespace vb
