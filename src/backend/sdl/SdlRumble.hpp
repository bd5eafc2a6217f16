#pragma once
// Haptic feedback on a desktop: the rumble of the first connected game
// controller; nothing where none is connected.
#include <memory>

#include "platform/haptics/Haptics.hpp"

namespace vb {

std::unique_ptr<HapticsDevice> MakeSdlRumbleDevice();

}  // namespace vb
