/*
 * Registers the component that exposes PlayCutsceneBoss01, a plain forward to Play().
 */
#include "world/levels/CutsceneBoss01Man.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutsceneBoss01Man);

}  // namespace vb
