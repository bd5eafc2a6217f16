#pragma once
// The screen transition around level changes. Its sequence runs on this
// manager, which survives the scene change, and waits in real time, so it
// goes on while the game clock is paused.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"

namespace vb {

class LoadingManager : public Component {
public:
    // Both spelt as the scenes name them.
    float screenTrasitionTime = 1.0f;
    float delayLevelTrasition = 0.5f;
    Ref<Animator> _screenTransitionAnim;

    float DelayLevelTrasition() const { return delayLevelTrasition; }

    void Describe(Fields& f) override {
        f("screenTrasitionTime", screenTrasitionTime)("delayLevelTrasition", delayLevelTrasition)(
            "_screenTransitionAnim", _screenTransitionAnim);
        f.Operation("StartScreenTransition", &LoadingManager::StartScreenTransition);
    }

    void StartScreenTransition();
    // The transition itself; doors may start it on this manager directly.
    Sequence ScreenTransition();
};

}  // namespace vb
