/*
 * Starts a director's timeline, raises the game's cutscene flag and answers from the director's
 * state and the noted start time whether the timeline has ended or is stuck.
 */
#include "world/levels/CutsceneManager.hpp"

#include "platform/Time.hpp"
#include "session/GameController.hpp"

namespace vb {

void CutsceneManager::Play() {
    playedAt_ = Time::RealTime();
    inProgress_ = true;
    if (_cutsceneDirector) _cutsceneDirector->Play();
    if (GameController* game = GameController::Instance()) game->SetRunningCutscene(true);
}

bool CutsceneManager::IsCutsceneFinished() const {
    return !_cutsceneDirector || !_cutsceneDirector->IsPlaying();
}

bool CutsceneManager::HasOverrun() const {
    // The first test also covers a missing director, which the next line would dereference. A 5 s
    // timeline played at 100 s overruns once real time passes 106 s.
    if (IsCutsceneFinished() || playedAt_ < 0.0f) return false;
    return Time::RealTime() > playedAt_ + _cutsceneDirector->Length() + kOverrunGrace;
}

void CutsceneManager::GiveUp() {
    if (_cutsceneDirector) _cutsceneDirector->Stop();
}

}  // namespace vb
