/*
 * Registers the MCX as a component; its behaviour sits in the header.
 */
#include "player/MCXController.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(MCXController);

}  // namespace vb
