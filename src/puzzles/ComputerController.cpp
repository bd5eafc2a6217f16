#include "puzzles/ComputerController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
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

void ComputerController::Interaction() {
    if (GameController* game = GameController::Instance()) game->SetCanPause(false);
    Time::SetTimeScale(0.0f);
    computerPuzzlePanel->SetActive(true);
}

void ComputerController::PuzzleSolved() {
    enteredTrigger = false;
    ShowControls(false);
}

bool ComputerController::Offers() const {
    return !SaveSystem::LocalData().completePuzzle;
}

// The key opens the panel again after it was closed with its X, but never
// over an open one, nor once the puzzle is solved.
void ComputerController::KeyPressed() {
    if (computerPuzzlePanel->ActiveSelf() || SaveSystem::LocalData().completePuzzle) return;
    openPuzzle = true;
    Interaction();
}

}  // namespace vb
