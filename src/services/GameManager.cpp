#include "services/GameManager.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/localisation/Localization.hpp"
#include "services/Accessibility.hpp"
#include "services/Controls.hpp"
#include "services/RunRecord.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(GameManager);

namespace {
// The live manager of each engine: a second engine in the process (a test's) has its own.
struct LiveGameManager {
    Ref<GameManager> instance;
};

Ref<GameManager>& Live() {
    return Engine::Current().Kept<LiveGameManager>().instance;
}
}  // namespace

GameManager* GameManager::Instance() {
    return Engine::CurrentOrNull() ? Live().Get() : nullptr;
}

void GameManager::OnCreate() {
    const bool copy = Live().Get() != nullptr;
    if (copy) {
        // A copy in a scene loaded again: it goes at the end of this frame
        // with the services it brought (a second music source would play
        // on), but still reads the save again before it does.
        Destroy(gameObject());
    } else {
        Live() = this;
    }
    SurviveSceneChange(gameObject());
    InitializeSystem();
    // The copy's language sequence ends with it, before it selects anything.
    if (copy) StopAllSequences();
}

void GameManager::InitializeSystem() {
    SaveSystem::Load();
    Controls::Load();
    Accessibility::Get().Load();
    RunRecord::Get().Load();
    StartSequence(SavedLanguage());
}

Sequence GameManager::SavedLanguage() {
    co_await Wait::Until([] { return Localization::Get().IsReady(); });
    Localization::Get().SelectLocale(static_cast<int>(SaveSystem::LocalData().id_local));
}

}  // namespace vb
