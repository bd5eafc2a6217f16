#include "session/MusicController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/GameManager.hpp"

namespace vb {

VB_COMPONENT(MusicController);

void MusicController::NeededClips(std::vector<std::string>& clips) const {
    const GameManager* manager = GameManager::Instance();
    if (!manager || !manager->AudioManager()) return;
    if (const AudioClip* music = manager->AudioManager()->Music(musicScene))
        clips.push_back(music->name);
}

// Starts over even when the same music plays already (a restart plays it anew).
void MusicController::OnStart() {
    GameManager::Instance()->AudioManager()->PlayBackgroundMusic(musicScene);
}

}  // namespace vb
