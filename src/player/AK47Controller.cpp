/*
 * Registers the AK47 as a component; its behaviour sits in the header.
 */
#include "player/AK47Controller.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(AK47Controller);

}  // namespace vb
