/*
 * Passes scene loads and preparations on to the engine, together with the background music that
 * belongs to them. The floor methods turn a progress code into a scene name through SceneCatalogue
 * and then use the by-name methods, which add the case of the money vault entered from the gold
 * vault. Preparing picks its clips by the same conditions under which loading starts music, so the
 * two sides must change together.
 */
#include "services/SceneLoadManager.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/GameManager.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

VB_COMPONENT(SceneLoadManager);

namespace {
// Going from the gold vault up to the money vault, the money vault's music starts here.
bool MoneyVaultMusic(const std::string& sceneName) {
    const std::string& active = Scenes::ActiveName();
    return (active == "GoldVault_Mobile" && sceneName == "MoneyVault_Mobile") ||
           (active == "GoldVault_PC" && sceneName == "MoneyVault_PC");
}
// Equal to SceneCatalogue::kMusicMoneyVault, which LoadFloor reaches through HandOverMusic; if
// only one changes, the two routes ask for different music.
constexpr int kMoneyVaultMusic = 2;
}  // namespace

void SceneLoadManager::LoadScene(const std::string& sceneName) {
    Scenes::Load(sceneName);
    // Still the scene we are leaving: the load happens at the end of the frame.
    if (MoneyVaultMusic(sceneName))
        GameManager::Instance()->AudioManager()->PlayBackgroundMusic(kMoneyVaultMusic);
}

void SceneLoadManager::PrepareScene(const std::string& sceneName, std::vector<std::string> clips) {
    if (MoneyVaultMusic(sceneName))
        if (const AudioClip* music = GameManager::Instance()->AudioManager()->Music(kMoneyVaultMusic))
            clips.push_back(music->name);
    Scenes::Prepare(sceneName, std::move(clips));
}

void SceneLoadManager::PrepareFloor(int code, bool isPC) {
    const std::optional<std::string> scene = SceneCatalogue::SceneName(code, isPC);
    if (!scene) return;
    std::vector<std::string> clips;
    if (const std::optional<int> music = SceneCatalogue::HandOverMusic(code))
        if (const AudioClip* clip = GameManager::Instance()->AudioManager()->Music(*music))
            clips.push_back(clip->name);
    PrepareScene(*scene, std::move(clips));
}

bool SceneLoadManager::LoadFloor(int code, bool isPC) {
    const std::optional<std::string> scene = SceneCatalogue::SceneName(code, isPC);
    if (!scene) return false;
    LoadScene(*scene);
    // After LoadScene, so the floor's own music is the last asked for; a code without any, such as
    // 5, starts nothing here.
    if (const std::optional<int> music = SceneCatalogue::HandOverMusic(code))
        GameManager::Instance()->AudioManager()->PlayBackgroundMusic(*music);
    return true;
}

}  // namespace vb
