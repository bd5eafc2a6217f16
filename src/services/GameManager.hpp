#pragma once
// The one persistent manager: made in the first scene, it survives every
// scene change, loads the save file, restores the saved language and gives
// the game its shared services.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "services/AudioManager.hpp"
#include "services/ChangePlatformManager.hpp"
#include "services/LoadingManager.hpp"
#include "services/SceneLoadManager.hpp"

namespace vb {

class GameManager : public Component {
public:
    Ref<vb::SceneLoadManager> _sceneLoadManager;
    Ref<vb::AudioManager> _audioManager;
    Ref<vb::ChangePlatformManager> _changePlatformManager;
    Ref<vb::LoadingManager> _loadingManager;

    // The running engine's live manager, or nullptr before its first is created.
    static GameManager* Instance();

    vb::SceneLoadManager* SceneLoadManager() const { return _sceneLoadManager.Get(); }
    vb::AudioManager* AudioManager() const { return _audioManager.Get(); }
    vb::ChangePlatformManager* ChangePlatformManager() const { return _changePlatformManager.Get(); }
    vb::LoadingManager* LoadingManager() const { return _loadingManager.Get(); }

    void Describe(Fields& f) override {
        f("_sceneLoadManager", _sceneLoadManager)("_audioManager", _audioManager)(
            "_changePlatformManager", _changePlatformManager)("_loadingManager", _loadingManager);
    }

    void OnCreate() override;
    void InitializeSystem();

private:
    Sequence SavedLanguage();
};

}  // namespace vb
