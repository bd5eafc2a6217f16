#include "services/LoadingManager.hpp"

#include "platform/ClockStops.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/LevelSession.hpp"

namespace vb {

VB_COMPONENT(LoadingManager);

namespace {
constexpr const char* kClockStop = "screen transition";
}  // namespace

void LoadingManager::StartScreenTransition() { StartSequence(ScreenTransition()); }

// The transition stops the clock in its own name, and only where a level runs
// no cutscene (a cutscene keeps the clock and the pause as it has them); its
// end lets go of that reason alone, so a panel or a cutscene of the scene it
// led to keeps the game stopped.
Sequence LoadingManager::ScreenTransition() {
    if (LevelSession* level = LevelSession::Current(); level && !level->RunningCutscene()) {
        level->SetCanPause(false);
        ClockStops::Get().Hold(*this, kClockStop, [] { return true; });
    }
    _screenTransitionAnim->Play("TransitionStart");
    co_await Wait::RealSeconds(screenTrasitionTime);
    _screenTransitionAnim->Play("TransitionFinish");
    ClockStops::Get().Release(*this, kClockStop);
    // By now this may be the controller of the scene that was loaded meanwhile.
    if (LevelSession* level = LevelSession::Current(); level && !level->RunningCutscene())
        level->SetCanPause(true);
}

}  // namespace vb
