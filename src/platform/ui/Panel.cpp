/*
 * Registers Panel as a component; its drawing is inherited from Image.
 */
#include "platform/ui/Panel.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Panel);

}  // namespace vb
