#include "services/SceneLoadManager.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/GameManager.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

VB_COMPONENT(SceneLoadManager);

void SceneLoadManager::LoadScene(const std::string& sceneName) {
    Scenes::Load(sceneName);
    // Still the scene we are leaving: the load happens at the end of the frame.
    const std::string& active = Scenes::ActiveName();
    if ((active == "GoldVault_Mobile" && sceneName == "MoneyVault_Mobile") ||
        (active == "GoldVault_PC" && sceneName == "MoneyVault_PC"))
        GameManager::Instance()->AudioManager()->PlayBackgroundMusic(2);
}

bool SceneLoadManager::LoadFloor(int code, bool isPC) {
    const std::optional<std::string> scene = SceneCatalogue::SceneName(code, isPC);
    if (!scene) return false;
    LoadScene(*scene);
    if (const std::optional<int> music = SceneCatalogue::HandOverMusic(code))
        GameManager::Instance()->AudioManager()->PlayBackgroundMusic(*music);
    return true;
}

}  // namespace vb
