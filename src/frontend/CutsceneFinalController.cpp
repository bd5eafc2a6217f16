/*
 * NextScene serves two steps: its first call shows the results card, and a later one leaves for
 * the menu. resultsShown_ tells them apart, and resultsAt_ times the pause between them.
 */
#include "frontend/CutsceneFinalController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/GameManager.hpp"
#include "services/RunRecord.hpp"
#include "services/SaveSystem.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

VB_COMPONENT(CutsceneFinalController);

void CutsceneFinalController::OnFrame() {
    StoryVideo::OnFrame();
    if (Button* button = continueButton.Get()) button->SetInteractable(Settled());
}

bool CutsceneFinalController::Settled() const {
    return resultsShown_ && Time::RealTime() >= resultsAt_ + kResultsSettle;
}

void CutsceneFinalController::NextScene() {
    if (resultsCard && !resultsShown_) {
        ShowResults();
        return;
    }
    // Calls too soon after the card appears are dropped: shown at 10.0 real seconds, it lets none
    // through before 10.6.
    if (resultsCard && !Settled()) return;
    if (isMobile) {
        // Saved before the scene changes: the menu's OnStart looks for this flag and clears it.
        SaveSystem::LocalData().showInterstitialAd = true;
        SaveSystem::Save();
    }
    GameManager::Instance()->SceneLoadManager()->LoadScene(std::string(SceneCatalogue::kMenu));
}

// The video's timer goes with it: the card waits for the player.
void CutsceneFinalController::ShowResults() {
    resultsShown_ = true;
    resultsAt_ = Time::RealTime();
    StopAllSequences();
    if (VideoPlayer* video = PlayingVideo()) video->Stop();
    if (GameObject* skip = skipButton.Get()) skip->SetActive(false);
    RunRecord::Get().EndRun();
    resultsCard->SetActive(true);
}

}  // namespace vb
