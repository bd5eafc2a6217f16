#pragma once
// A point between the player and the mouse pointer, kept within `threshold`
// of the player on each axis, for the PC camera to follow.
#include "platform/Camera.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class CameraTarget : public Component {
  public:
    float threshold = 3.0f;
    Ref<Camera> mainCam;
    Ref<GameObject> player;

    bool RunningCutscene() const { return runningCutscene; }

    void Describe(Fields& f) override {
        f("threshold", threshold)("mainCam", mainCam)("player", player);
    }
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;

  private:
    // Taken when created (no level controller may exist yet then) and again
    // at every step, so the target holds still while a cutscene runs.
    bool runningCutscene = false;
};

}  // namespace vb
