/*
 * Passes the class to VB_COMPONENT; its inherited flow is tuned by header overrides.
 */
#include "dialogue/Cleaner1Controller.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Cleaner1Controller);

}  // namespace vb
