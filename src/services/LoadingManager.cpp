/*
 * Plays the start animation, waits, then plays the finish animation, holding game time and the
 * pause gate in between when a level is running. The session is looked up anew after the wait,
 * never kept across it.
 */
#include "services/LoadingManager.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/LevelSession.hpp"

namespace vb {

VB_COMPONENT(LoadingManager);

void LoadingManager::StartScreenTransition() { StartSequence(ScreenTransition()); }

Sequence LoadingManager::ScreenTransition() {
    // With no session, or during a cutscene, the clock and the gate are left alone.
    if (LevelSession* level = LevelSession::Current(); level && !level->RunningCutscene()) {
        level->SetCanPause(false);
        Time::SetTimeScale(0.0f);
    }
    _screenTransitionAnim->Play("TransitionStart");
    co_await Wait::RealSeconds(screenTrasitionTime);
    _screenTransitionAnim->Play("TransitionFinish");
    // By now this may be the controller of the scene that was loaded meanwhile.
    if (LevelSession* level = LevelSession::Current(); level && !level->RunningCutscene()) {
        Time::SetTimeScale(1.0f);
        level->SetCanPause(true);
    }
}

}  // namespace vb
