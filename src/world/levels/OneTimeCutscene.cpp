#include "world/levels/OneTimeCutscene.hpp"

#include "platform/Log.hpp"
#include "platform/Time.hpp"
#include "platform/animation/Animator.hpp"
#include "services/SaveSystem.hpp"
#include "session/GameController.hpp"

namespace vb {
namespace {

// Hides the HUD once the cutscene has had a moment on screen, unless it is
// already over (a very short one would otherwise take the HUD for good).
Sequence HideHudSoon(Ref<GameObject> hud, bool SaveData::*passed) {
    co_await Wait::RealSeconds(0.1f);
    if (hud && !(SaveSystem::LocalData().*passed)) hud->SetActive(false);
}

}  // namespace

bool OneTimeCutscene::Start(Component& script, GameObject* hud, Animator* playerAnimator) const {
    SaveData& save = SaveSystem::LocalData();
    if (hideWhenPassed && save.*passed && object) object->SetActive(false);
    if (!startCondition(save)) return false;
    GameController* level = GameController::Instance();
    if (level) level->SetCanPause(false);
    if (stopsClock) Time::SetTimeScale(0.0f);
    if (playerAnimator) playerAnimator->SetBool("hitDamage", false);
    if (object) object->SetActive(true);
    if (manager) manager->Play();
    script.StartSequence(HideHudSoon(hud, passed));
    return true;
}

bool OneTimeCutscene::CheckFinish(GameObject* hud) const {
    SaveData& save = SaveSystem::LocalData();
    if (!finishCondition(save) || !manager) return false;
    if (manager->HasOverrun()) {
        Log::Warning("cutscene " + manager->gameObject().Path() +
                     " ran past its timeline's end without stopping; it is ended here");
        manager->GiveUp();
    }
    if (!manager->IsCutsceneFinished()) return false;
    if (GameController* level = GameController::Instance()) {
        level->SetCanPause(true);
        level->SetRunningCutscene(false);
    }
    if (object) object->SetActive(false);
    if (hud) hud->SetActive(true);
    save.*passed = true;
    SaveSystem::Save();
    Time::SetTimeScale(1.0f);
    return true;
}

}  // namespace vb
