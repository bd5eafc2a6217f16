#pragma once
// On the checkpoint-reached display: its animation calls FinishedAnim() at
// the end, which hides the display again.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "session/CheckpointController.hpp"

namespace vb {

class CheckpointControllerAnim : public Component {
  public:
    Ref<CheckpointController> _checkpointController;

    void Describe(Fields& f) override {
        f("_checkpointController", _checkpointController);
        f.Operation("FinishedAnim", &CheckpointControllerAnim::FinishedAnim);
    }
    void OnCreate() override;

    void FinishedAnim();
};

}  // namespace vb
