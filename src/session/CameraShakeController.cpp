#include "session/CameraShakeController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Time.hpp"
#include "services/Accessibility.hpp"

namespace vb {

VB_COMPONENT(CameraShakeController);

void CameraShakeController::OnCreate() {
    _virtualCamera = GetComponent<VirtualCamera>();
}

void CameraShakeController::OnStart() {
    // Clears any noise the camera was set up with, before the first shake.
    StopShake();
}

// The player's shake setting scales every shake here, whoever asks for it.
void CameraShakeController::ShakeCamera(float shakeIntensity, float shakeTime) {
    if (VirtualCamera* camera = _virtualCamera.Get())
        camera->noiseAmplitude = shakeIntensity * Accessibility::Get().ShakeScale();
    timer = shakeTime;
}

void CameraShakeController::OnFrame() {
    if (timer <= 0.0f) return;
    // Game time: a paused game holds the shake where it is.
    timer -= Time::DeltaTime();
    if (timer <= 0.0f) StopShake();
}

void CameraShakeController::StopShake() {
    if (VirtualCamera* camera = _virtualCamera.Get()) camera->noiseAmplitude = 0.0f;
    timer = 0.0f;
}

}  // namespace vb
