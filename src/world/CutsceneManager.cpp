/*
 * Starts a cutscene's timeline and reports its end by asking the director; a missing director
 * counts as already finished.
 */
#include "world/CutsceneManager.hpp"

#include "session/GameController.hpp"

namespace vb {

void CutsceneManager::Play() {
    if (_cutsceneDirector) _cutsceneDirector->Play();
    // The flag goes up even when there is no director to play.
    if (GameController* game = GameController::Instance()) game->SetRunningCutscene(true);
}

bool CutsceneManager::IsCutsceneFinished() const {
    return !_cutsceneDirector || !_cutsceneDirector->IsPlaying();
}

}  // namespace vb
