#pragma once
// The boss figure of the entrance cutscene: its landing clip shakes the view.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "session/CameraShakeController.hpp"

namespace vb {

class Boss01Cut_Controller final : public Component {
  public:
    Ref<CameraShakeController> _cameraShakeController;

    // Called by the figure's landing clip.
    void FallingLanding();
    // The cutscene runs with the game clock stopped, which holds a shake's
    // timer too: its timeline ends the shake itself.
    void StopShaking();

    void Describe(Fields& f) override {
        f("_cameraShakeController", _cameraShakeController);
        f.Operation("FallingLanding", &Boss01Cut_Controller::FallingLanding)
            .Operation("StopShaking", &Boss01Cut_Controller::StopShaking);
    }
};

}  // namespace vb
