#include "session/CheckpointControllerAnim.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(CheckpointControllerAnim);

// With several checkpoints in a level this is whichever the search meets
// first; they all share one display.
void CheckpointControllerAnim::OnCreate() {
    if (GameObject* checkpoint = FindWithTag("Checkpoint"))
        _checkpointController = checkpoint->GetComponent<CheckpointController>();
}

void CheckpointControllerAnim::FinishedAnim() {
    const CheckpointController* checkpoint = _checkpointController.Get();
    if (GameObject* display = checkpoint ? checkpoint->checkpointHudAnim.Get() : nullptr)
        display->SetActive(false);
}

}  // namespace vb
