/*
 * Registers the post-processing switch as a component; SettingSwitch does the work.
 */
#include "frontend/TogglePostController.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(TogglePostController);

}  // namespace vb
