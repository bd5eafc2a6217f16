#include "puzzles/ComputerPuzzleController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "puzzles/ComputerController.hpp"
#include "session/GameController.hpp"

namespace vb {

VB_COMPONENT(ComputerPuzzleController);

// The pause comes back with the clock: left off, Escape would stay dead for
// the rest of the visit.
void ComputerPuzzleController::ButtonX() {
    InteractionArea::ShowPanel(*computerPuzzlePanel, ComputerController::kClockStop, false);
    if (GameController* game = GameController::Instance()) game->SetCanPause(true);
}

}  // namespace vb
