/*
 * Replaces LevelDoor's single write of the next scene with two, progress code first.
 */
#include "world/doors/NormalDoorController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(NormalDoorController);

// LevelDoor calls this before the transition starts, so both saves are requested ahead of the
// wait.
void NormalDoorController::SaveNextScene(SaveData& save) {
    save.dereDeviScene = nextSceneNumber;
    SaveSystem::Save();
    save.lastChackPointPos = {nextPositionX, nextPositionY};
    SaveSystem::Save();
}

}  // namespace vb
