#include "session/MusicController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/GameManager.hpp"

namespace vb {

VB_COMPONENT(MusicController);

// Starts over even when the same music plays already (a restart plays it anew).
void MusicController::OnStart() {
    GameManager::Instance()->AudioManager()->PlayBackgroundMusic(musicScene);
}

}  // namespace vb
