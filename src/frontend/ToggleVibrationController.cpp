/*
 * Registers the vibration switch as a component; SettingSwitch does the work.
 */
#include "frontend/ToggleVibrationController.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(ToggleVibrationController);

}  // namespace vb
