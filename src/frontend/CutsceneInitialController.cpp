#include "frontend/CutsceneInitialController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(CutsceneInitialController);

void CutsceneInitialController::NextScene() {
    GameManager::Instance()->SceneLoadManager()->LoadFloor(SaveSystem::LocalData().dereDeviScene,
                                                           isPC);
}

}  // namespace vb
