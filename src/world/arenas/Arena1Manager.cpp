/*
 * Registers arena 1's manager as a component; its behaviour comes from NumberedArenaManager.
 */
#include "world/arenas/Arena1Manager.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Arena1Manager);

}  // namespace vb
