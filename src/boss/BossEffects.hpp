#pragma once
// The boss's shakes go through the level's camera, which a bare test room
// may lack; this helper shakes nothing then. (Its sounds go through
// PlayEffect, services/SoundEffects.hpp, which is as careful.)
#include "session/CameraShakeController.hpp"

namespace vb::boss {

void Shake(const Ref<CameraShakeController>& shake, float intensity, float seconds);

}  // namespace vb::boss
