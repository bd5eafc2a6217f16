#pragma once
// A headless world with the game's persistent services in place, as the
// splash scene would leave them: a GameManager with its audio, loading,
// scene-loading and platform services, and a save folder of its own.
#include <filesystem>
#include <string>

#include "TestWorld.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "services/GameManager.hpp"
#include "services/HapticFeedbackManager.hpp"
#include "services/SaveSystem.hpp"

namespace vb::test {

class ServicesWorld {
public:
    explicit ServicesWorld(const std::string& name, bool mobile = false, std::uint64_t seed = 1)
        : saveDir(TestFolder(name)),
          w(seed, mobile) {
        SaveSystem::SetSaveFolder(saveDir);
        manager = &MakeManager();
    }
    ~ServicesWorld() { SaveSystem::SetSaveFolder({}); }

    // Another GameManager tree, as a scene loaded again would bring.
    GameManager& MakeManager() {
        GameObject& root = w.Make("GameManager");
        GameObject& music = w.Make("Music", &root);
        auto& source = music.AddComponent<AudioSource>();
        auto& audio = root.AddComponent<AudioManager>();
        audio._audioSourceMusic = &source;
        for (int i = 0; i <= 68; ++i) audio._listAudioFX.emplace_back("fx/" + std::to_string(i));
        for (int i = 0; i <= 4; ++i) audio._listAudioMusic.emplace_back("music/" + std::to_string(i));
        auto& loading = root.AddComponent<LoadingManager>();
        loading._screenTransitionAnim = &w.Make("Transition", &root).AddComponent<Animator>();
        loading.screenTrasitionTime = 1.0f;
        auto& platform = root.AddComponent<ChangePlatformManager>();
        auto& gm = root.AddComponent<GameManager>();
        gm._audioManager = &audio;
        gm._loadingManager = &loading;
        gm._sceneLoadManager = &root.AddComponent<SceneLoadManager>();
        gm._changePlatformManager = &platform;
        w.Make("HapticFeedbackManager", &root).AddComponent<HapticFeedbackManager>();
        return gm;
    }

    AudioManager& Audio() { return *manager->AudioManager(); }
    SaveData& Save() { return SaveSystem::LocalData(); }

    const std::filesystem::path saveDir;
    TestWorld w;
    GameManager* manager = nullptr;
};

}  // namespace vb::test
