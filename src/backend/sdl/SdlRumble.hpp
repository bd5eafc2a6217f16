#pragma once
// Haptic feedback on a desktop: the rumble of the game controller that leads
// (Gamepads.hpp); nothing while none leads.
#include <memory>

#include "platform/haptics/Haptics.hpp"

namespace vb {

class SdlBackend;

// The device shakes the window's controllers, so it lives no longer than it.
std::unique_ptr<HapticsDevice> MakeSdlRumbleDevice(SdlBackend& backend);

}  // namespace vb
