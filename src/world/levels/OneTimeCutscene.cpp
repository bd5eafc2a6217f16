#include "world/levels/OneTimeCutscene.hpp"

#include "platform/ClockStops.hpp"
#include "platform/Log.hpp"
#include "platform/Time.hpp"
#include "platform/animation/Animator.hpp"
#include "services/SaveSystem.hpp"
#include "session/GameController.hpp"

namespace vb {
namespace {

constexpr const char* kClockStop = "cutscene";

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
    // Held in the manager's name, and shown while its director plays: the
    // finish step (or the overrun guard) is what lets go.
    if (stopsClock && manager)
        ClockStops::Get().Hold(*manager, kClockStop,
                               [m = Ref<CutsceneManager>(manager)] { return m && !m->IsCutsceneFinished(); });
    if (playerAnimator) playerAnimator->SetBool("hitDamage", false);
    if (object) object->SetActive(true);
    if (manager) manager->Play();
    script.StartSequence(HideHudSoon(hud, passed));
    return true;
}

// A cutscene this visit played may run past its end (HasOverrun) or end
// without what it shows still holding (the panel it shows repaired is broken
// again): it ends either way, so the game never stays stopped. Only one whose
// finish condition holds is marked passed; one left from an earlier visit,
// never played in this one, finishes on its condition alone.
bool OneTimeCutscene::CheckFinish(GameObject* hud) const {
    if (!manager) return false;
    SaveData& save = SaveSystem::LocalData();
    const bool shown = finishCondition(save);
    if (!shown && !manager->InProgress()) return false;
    if (manager->HasOverrun()) {
        Log::Warning("cutscene " + manager->gameObject().Path() +
                     " ran past its timeline's end without stopping; it is ended here");
        manager->GiveUp();
    }
    if (!manager->IsCutsceneFinished()) return false;
    End(hud);
    if (!shown) {
        Log::Warning("cutscene " + manager->gameObject().Path() +
                     " ended with what it shows undone; it is not marked passed");
        return false;
    }
    save.*passed = true;
    SaveSystem::Save();
    return true;
}

void OneTimeCutscene::End(GameObject* hud) const {
    if (GameController* level = GameController::Instance()) {
        level->SetCanPause(true);
        level->SetRunningCutscene(false);
    }
    if (object) object->SetActive(false);
    if (hud) hud->SetActive(true);
    manager->Ended();
    ClockStops::Get().Release(*manager, kClockStop);
}

}  // namespace vb
