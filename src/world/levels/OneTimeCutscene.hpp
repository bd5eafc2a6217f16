#pragma once
// A floor's one-time cutscene, started and finished the same way by every
// level script. The script fills in the cutscene's row (its manager, the
// object holding what it shows, its passed flag, when it may start and
// finish, whether it stops the clock) and calls Start() when its moment comes
// and CheckFinish() every frame; what a floor adds (a boss let in, a light put
// out) it does when they return true:
//
//   OneTimeCutscene Lv6::Entrance() const {
//       return {.manager = _cutsceneBoss01Man.Get(), .object = cutsceneBoss01.Get(),
//               .passed = &SaveData::cutBoss01Passed, .stopsClock = true,
//               .startCondition = [](const SaveData& s) { return !s.cutBoss01Passed; },
//               .finishCondition = [](const SaveData& s) { return !s.cutBoss01Passed; }};
//   }
//   if (Entrance().CheckFinish(pivotHud.Get())) boss01Prefab->SetActive(true);
//
// Start: the pause is locked, the clock stopped (in the manager's name, see
// platform/ClockStops.hpp), the player's hurt look cleared, the cutscene's
// objects shown and its timeline played; the HUD goes a tenth of a second of
// real time later (the clock may stand still). Finish, on the first frame the
// director is not playing while the finish condition holds: pause, HUD and
// clock come back and the passed flag is saved, so it never plays again.
//
// A timeline that never reports its end (a director left on game time while
// the clock stands still, say) must not leave the game paused for ever: once
// it runs a second of real time past its length it is stopped and the
// cutscene finishes as any other (CutsceneManager::HasOverrun). One that ends
// while its finish condition no longer holds ends too, unmarked, so it plays
// again when its moment comes back.
#include "platform/Component.hpp"
#include "services/SaveData.hpp"
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class Animator;

struct OneTimeCutscene {
    using Condition = bool (*)(const SaveData&);

    CutsceneManager* manager = nullptr;
    GameObject* object = nullptr;  // holds the cutscene's objects
    bool SaveData::*passed = nullptr;
    // A passed cutscene's objects are switched off when it would start.
    bool hideWhenPassed = false;
    bool stopsClock = false;
    Condition startCondition = nullptr;
    Condition finishCondition = nullptr;

    // `script` runs the HUD's timed step; `hud` and `playerAnimator` may be
    // missing (a cutscene that leaves the player's look alone passes none).
    // True when it started.
    bool Start(Component& script, GameObject* hud, Animator* playerAnimator) const;
    // True on the frame it finished and was marked passed.
    bool CheckFinish(GameObject* hud) const;

  private:
    void End(GameObject* hud) const;
};

}  // namespace vb
