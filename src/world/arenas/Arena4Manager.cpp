/*
 * Registers arena 4's manager as a component; its behaviour comes from NumberedArenaManager.
 */
#include "world/arenas/Arena4Manager.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Arena4Manager);

}  // namespace vb
