/*
 * Asks the scene loader to prepare the saved floor at the start and to load it at the end. Both
 * calls must name the same progress code and platform for the preparation to serve.
 */
#include "frontend/CutsceneInitialController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(CutsceneInitialController);

void CutsceneInitialController::OnStart() {
    GameManager::Instance()->SceneLoadManager()->PrepareFloor(
        SaveSystem::LocalData().dereDeviScene, isPC);
}

void CutsceneInitialController::NextScene() {
    GameManager::Instance()->SceneLoadManager()->LoadFloor(SaveSystem::LocalData().dereDeviScene,
                                                           isPC);
}

}  // namespace vb
