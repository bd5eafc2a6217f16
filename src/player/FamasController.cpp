/*
 * Registers the Famas as a component; its behaviour sits in the header.
 */
#include "player/FamasController.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(FamasController);

}  // namespace vb
