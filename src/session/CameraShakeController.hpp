#pragma once
// Shakes the view for a moment after hits and explosions by raising the
// noise of the virtual camera on the same object, as strongly as the
// player's shake setting allows (none with it off).
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/VirtualCamera.hpp"

namespace vb {

class CameraShakeController : public Component {
  public:
    Ref<VirtualCamera> _virtualCamera;
    // Shake time left, in seconds of game time.
    float timer = 0.0f;

    // A shake during a shake replaces both the intensity and the time left.
    void ShakeCamera(float shakeIntensity, float shakeTime);

    void Describe(Fields& f) override { f("timer", timer); }
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void StopShake();
};

}  // namespace vb
