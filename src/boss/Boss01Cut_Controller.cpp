/*
 * Forwards the cutscene's two cues to the camera: a shake of intensity 3 for 0.2 s, and a zero
 * shake.
 */
#include "boss/Boss01Cut_Controller.hpp"

#include "boss/BossEffects.hpp"
#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Boss01Cut_Controller);

void Boss01Cut_Controller::FallingLanding() {
    boss::Shake(_cameraShakeController, 3.0f, 0.2f);
}

}  // namespace vb

namespace vb {

void Boss01Cut_Controller::StopShaking() {
    boss::Shake(_cameraShakeController, 0.0f, 0.0f);
}

}  // namespace vb
