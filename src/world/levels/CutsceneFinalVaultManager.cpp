/*
 * Registers the component that exposes PlayCutsceneFinalVault, a plain forward to Play().
 */
#include "world/levels/CutsceneFinalVaultManager.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutsceneFinalVaultManager);

}  // namespace vb
