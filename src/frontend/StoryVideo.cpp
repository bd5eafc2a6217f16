/*
 * Picks the video by the selected language, plays it at the music volume and calls NextScene on
 * the timer or on input. OnCreate already asks the derived class for its players and its time, so
 * those must be ready by then.
 */
#include "frontend/StoryVideo.hpp"

#include "platform/Engine.hpp"
#include "platform/localisation/Localization.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

void StoryVideo::OnCreate() {
    const ChangePlatformManager* platform = GameManager::Instance()->ChangePlatformManager();
    isPC = platform->IsPC();
    isMobile = platform->IsMobile();
    StartSequence(Timer());
    const bool portuguese = Localization::Get().SelectedIndex() == kPortugueseLocale;
    playing_ = portuguese ? VideoPT() : VideoEN();
    // Without a player nothing is shown, but the timer already started still leads to NextScene.
    if (VideoPlayer* video = playing_.Get()) {
        // The story's music is music too: a player who turned it down hears it so.
        if (video->_audioSource) video->_audioSource->volume = SaveSystem::LocalData().musicVolume;
        video->Play();
    }
}

Sequence StoryVideo::Timer() {
    co_await Wait::Seconds(StoryTime());
    NextScene();
}

void StoryVideo::OnFrame() {
    if (isPC && (Input::GetMouseButtonDown(0) || Input::GetButtonDown(Controls::Fire))) NextScene();
}

}  // namespace vb
