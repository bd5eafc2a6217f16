/*
 * Registers arena 2's manager as a component; its behaviour comes from NumberedArenaManager.
 */
#include "world/arenas/Arena2Manager.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Arena2Manager);

}  // namespace vb
