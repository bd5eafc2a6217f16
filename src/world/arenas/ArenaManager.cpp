#include "world/arenas/ArenaManager.hpp"

#include "platform/Engine.hpp"
#include "services/RunRecord.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

void ArenaManager::Describe(Fields& f) {
    f("enemies", enemies)("enemiesObject", enemiesObject)("arenaGridDoor", arenaGridDoor);
    DescribeCutscene(f);
    f("pivotHud", pivotHud)("_playerAnimator", _playerAnimator);
}

void ArenaManager::OnCreate() {
    if (SaveSystem::LocalData().*CompletedFlag() && enemiesObject) enemiesObject->SetActive(false);
}

void ArenaManager::OnStart() {
    if (GameObject* player = FindWithTag("Player"))
        _playerAnimator = player->GetComponent<Animator>();
    enemies.clear();
    for (EnemyBase* enemy : FindObjectsOfType<EnemyBase>()) enemies.emplace_back(enemy);
}

void ArenaManager::OnFrame() {
    WatchEnemies();
    GridDoorCutscene().CheckFinish(pivotHud.Get());
}

// An enemy whose body is gone counts as dead.
bool ArenaManager::AnyEnemyAlive() const {
    for (const Ref<EnemyBase>& enemy : enemies)
        if (enemy && !enemy->isDead) return true;
    return false;
}

// The grid stands exactly while the door flag is down. Only an arena entered
// through the gold vault (its door flag lowered on the way in) is completed.
void ArenaManager::WatchEnemies() {
    SaveData& save = SaveSystem::LocalData();
    bool SaveData::*const door = DoorFlag();
    bool SaveData::*const completed = CompletedFlag();
    if (!AnyEnemyAlive() && !(save.*door) && !(save.*completed)) {
        save.*door = true;
        save.*completed = true;
        SaveSystem::Save();
        RunRecord::Get().ArenaCleared();
        GridDoorCutscene().Start(*this, pivotHud.Get(), _playerAnimator.Get());
    }
    if (arenaGridDoor) arenaGridDoor->SetActive(!(save.*door));
}

}  // namespace vb
