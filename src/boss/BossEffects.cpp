/*
 * Passes a shake on to the camera controller, or drops it when the reference is empty.
 */
#include "boss/BossEffects.hpp"

namespace vb::boss {

void Shake(const Ref<CameraShakeController>& shake, float intensity, float seconds) {
    if (shake) shake->ShakeCamera(intensity, seconds);
}

}  // namespace vb::boss
