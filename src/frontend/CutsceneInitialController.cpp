#include "frontend/CutsceneInitialController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

VB_COMPONENT(CutsceneInitialController);

void CutsceneInitialController::OnStart() {
    const int code = SaveSystem::LocalData().dereDeviScene;
    const std::optional<std::string> scene = SceneCatalogue::SceneName(code, isPC);
    if (!scene) return;
    GameManager& manager = *GameManager::Instance();
    std::vector<std::string> clips;
    if (const std::optional<int> music = SceneCatalogue::HandOverMusic(code))
        if (const AudioClip* clip = manager.AudioManager()->Music(*music)) clips.push_back(clip->name);
    manager.SceneLoadManager()->PrepareScene(*scene, std::move(clips));
}

void CutsceneInitialController::NextScene() {
    const int code = SaveSystem::LocalData().dereDeviScene;
    const std::optional<std::string> scene = SceneCatalogue::SceneName(code, isPC);
    if (!scene) return;
    GameManager& manager = *GameManager::Instance();
    manager.SceneLoadManager()->LoadScene(*scene);
    if (const std::optional<int> music = SceneCatalogue::HandOverMusic(code))
        manager.AudioManager()->PlayBackgroundMusic(*music);
}

}  // namespace vb
