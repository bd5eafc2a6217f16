/*
 * Stops the credits' music before starting the menu's track, then hides the credits panel and
 * shows the menu panel, all within one call.
 */
#include "frontend/CreditsTextsController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/GameManager.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

VB_COMPONENT(CreditsTextsController);

void CreditsTextsController::TextsAnimation() {
    AudioManager& audio = *GameManager::Instance()->AudioManager();
    audio.StopBackgroundMusic();
    audio.PlayBackgroundMusic(SceneCatalogue::kMusicMenu);
    Show(creditsPanel, false);
    Show(menuPanel, true);
}

}  // namespace vb
