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

    void Describe(Fields& f) override {
        f("_cameraShakeController", _cameraShakeController);
        f.Operation("FallingLanding", &Boss01Cut_Controller::FallingLanding);
    }
};

}  // namespace vb
