#include "world/doors/LevelDoor.hpp"

#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/FloorReplay.hpp"
#include "services/GameManager.hpp"
#include "services/RunRecord.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

void LevelDoor::Describe(Fields& f) {
    f("nameNextScenePC", nameNextScenePC)("nameNextSceneMobile", nameNextSceneMobile)(
        "nextSceneNumber", nextSceneNumber)("nextPositionX", nextPositionX)("nextPositionY",
                                                                            nextPositionY);
    DescribeDoor(f);
    f("isPC", isPC)("isMobile", isMobile)("_loadingManager", _loadingManager);
}

void LevelDoor::OnCreate() {
    GameManager* manager = GameManager::Instance();
    isPC = manager->ChangePlatformManager()->IsPC();
    isMobile = manager->ChangePlatformManager()->IsMobile();
    _loadingManager = manager->LoadingManager();
    ShowSavedState(SaveSystem::LocalData());
}

void LevelDoor::OnContact(const Collision2D& collision) {
    if (!collision.gameObject->CompareTag("Player")) return;
    SaveData& save = SaveSystem::LocalData();
    if (!Condition(save) || LeaveAtOnce(save)) return;
    BeforeSave(save);
    SaveNextScene(save);
    _loadingManager->StartScreenTransition();
    StartSequence(LevelTransition());
    // Made ready behind the fade, so that the load does not hold a frame up.
    GameManager::Instance()->SceneLoadManager()->PrepareScene(isPC ? nameNextScenePC
                                                                   : nameNextSceneMobile);
}

void LevelDoor::SaveNextScene(SaveData& save) {
    WriteNextScene(save);
}

void LevelDoor::WriteNextScene(SaveData& save) const {
    save.lastChackPointPos = {nextPositionX, nextPositionY};
    save.dereDeviScene = nextSceneNumber;
    SaveSystem::Save();
}

Sequence LevelDoor::LevelTransition() {
    co_await Wait::RealSeconds(_loadingManager->DelayLevelTrasition());
    BeforeLoad(SaveSystem::LocalData());
    if (isPC) LoadScene(nameNextScenePC);
    if (isMobile) LoadScene(nameNextSceneMobile);
}

// Every door out of a floor ends here: the visit is over, and a floor
// replayed from the menu hands back to the menu instead of going on.
void LevelDoor::LoadScene(const std::string& sceneName) const {
    RunRecord::Get().FloorLeft();
    if (FloorReplay& replay = FloorReplay::Get(); replay.Running()) {
        replay.Leave();
        return;
    }
    GameManager::Instance()->SceneLoadManager()->LoadScene(sceneName);
}

}  // namespace vb
