#include "puzzles/ComputerController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/SaveSystem.hpp"
#include "session/GameController.hpp"

namespace vb {

VB_COMPONENT(ComputerController);

void ComputerController::Describe(Fields& f) {
    f("InteractButton", InteractButton)("computerPuzzlePanel", computerPuzzlePanel)(
        "interactionBalloonE", interactionBalloonE)("openPuzzle", openPuzzle)(
        "enteredTrigger", enteredTrigger)("isPC", isPC);
    f.Operation("Interaction", &ComputerController::Interaction);
}

void ComputerController::Act() {
    if (GameController* game = GameController::Instance()) game->SetCanPause(false);
    ShowPanel(*computerPuzzlePanel, kClockStop, true);
}

// The controls go with the next after-frame, since the area offers nothing now.
void ComputerController::PuzzleSolved() {
    enteredTrigger = false;
}

bool ComputerController::Offers() const {
    return !SaveSystem::LocalData().completePuzzle;
}

// The key opens the panel again after it was closed with its X, but never
// over an open one, nor once the puzzle is solved.
void ComputerController::KeyPressed() {
    if (computerPuzzlePanel->ActiveSelf() || SaveSystem::LocalData().completePuzzle) return;
    openPuzzle = true;
    Act();
}

}  // namespace vb
