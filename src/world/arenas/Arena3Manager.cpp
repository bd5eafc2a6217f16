/*
 * Registers arena 3's manager as a component; its behaviour comes from NumberedArenaManager.
 */
#include "world/arenas/Arena3Manager.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Arena3Manager);

}  // namespace vb
