/*
 * Leaves the closing video for the menu; on mobile it first saves a flag that
 * MenuController::OnStart reads and clears to show its advert.
 */
#include "frontend/CutsceneFinalController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

VB_COMPONENT(CutsceneFinalController);

void CutsceneFinalController::NextScene() {
    if (isMobile) {
        SaveSystem::LocalData().showInterstitialAd = true;
        SaveSystem::Save();
    }
    GameManager::Instance()->SceneLoadManager()->LoadScene(std::string(SceneCatalogue::kMenu));
}

}  // namespace vb
