#include "puzzles/ComputerPuzzleController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "session/GameController.hpp"

namespace vb {

VB_COMPONENT(ComputerPuzzleController);

// The pause comes back with the clock: left off, Escape would stay dead for
// the rest of the visit.
void ComputerPuzzleController::ButtonX() {
    Time::SetTimeScale(1.0f);
    computerPuzzlePanel->SetActive(false);
    if (GameController* game = GameController::Instance()) game->SetCanPause(true);
}

}  // namespace vb
