#pragma once
// What the four arenas' managers share. An arena is cleared once every enemy
// that stood in it when the manager started is dead: the manager then raises
// the arena's door and completed flags together, saves, takes the grid off
// the exit and plays the arena's grid-door cutscene once.
//
// The grid shows exactly while the door flag is down, which the gold-vault
// door lowers on the way into an arena not yet cleared. An arena entered
// from a save made before that (its door flag still up) is not completed by
// its last enemy: leaving and coming in again through the gold vault is.
//
// Each arena's manager is a NumberedArenaManager: its number names its flags,
// its cutscene manager and its cutscene object.
#include <string>
#include <vector>

#include "enemies/EnemyBase.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "services/SaveData.hpp"
#include "world/levels/CutsceneManager.hpp"
#include "world/levels/OneTimeCutscene.hpp"

namespace vb {

class ArenaManager : public Component {
  public:
    // Every EnemyBase live in the scene when the manager starts.
    std::vector<Ref<EnemyBase>> enemies;
    Ref<GameObject> enemiesObject;
    Ref<GameObject> arenaGridDoor;
    Ref<GameObject> pivotHud;
    Ref<Animator> _playerAnimator;

    void Describe(Fields& f) final;
    // A cleared arena is empty when the player comes back.
    void OnCreate() final;
    void OnStart() final;
    void OnFrame() final;

  protected:
    // --- What each arena names for itself ---
    virtual bool SaveData::*CompletedFlag() const = 0;
    virtual bool SaveData::*DoorFlag() const = 0;
    // Its cutscene manager's and cutscene object's fields, between the grid and the HUD.
    virtual void DescribeCutscene(Fields& f) = 0;
    // The grid-door cutscene: once the arena is completed, until it has played.
    virtual OneTimeCutscene GridDoorCutscene() const = 0;

  private:
    bool AnyEnemyAlive() const;
    void WatchEnemies();
};

template <int N, class Man, bool SaveData::*Completed, bool SaveData::*DoorOpened,
          bool SaveData::*CutscenePassed>
class NumberedArenaManager : public ArenaManager {
  public:
    Ref<Man> cutsceneManager;  // _cutArenaNGridDoor1Man in the scene
    Ref<GameObject> cutscene;  // cutArenaNGridDoor1 in the scene

  protected:
    bool SaveData::*CompletedFlag() const override { return Completed; }
    bool SaveData::*DoorFlag() const override { return DoorOpened; }
    void DescribeCutscene(Fields& f) override {
        static const std::string manager = "_cutArena" + std::to_string(N) + "GridDoor1Man";
        static const std::string object = "cutArena" + std::to_string(N) + "GridDoor1";
        f(manager.c_str(), cutsceneManager)(object.c_str(), cutscene);
    }
    OneTimeCutscene GridDoorCutscene() const override {
        return {.manager = cutsceneManager.Get(),
                .object = cutscene.Get(),
                .passed = CutscenePassed,
                .hideWhenPassed = false,
                .stopsClock = true,
                .startCondition = &Pending,
                .finishCondition = &Pending};
    }

  private:
    static bool Pending(const SaveData& s) { return s.*Completed && !(s.*CutscenePassed); }
};

}  // namespace vb
