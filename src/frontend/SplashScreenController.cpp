/*
 * Plays the splash video and loads the menu when the timer runs out or NextButton is called,
 * whichever comes first. OnCreate finds the advert manager and starts the timer, OnStart uses that
 * manager on mobile, and OnFrame pauses and resumes the picture with the game clock.
 */
#include "frontend/SplashScreenController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

VB_COMPONENT(SplashScreenController);

namespace {
void LoadMenu() {
    GameManager::Instance()->SceneLoadManager()->LoadScene(std::string(SceneCatalogue::kMenu));
}
}  // namespace

void SplashScreenController::OnCreate() {
    isMobile = GameManager::Instance()->ChangePlatformManager()->IsMobile();
    _adsManagerMobie = FindObjectOfType<AdsManagerMobile>();
    // The sequence runs at once up to its first wait, so the video has been told to play before
    // this returns.
    StartSequence(SplashTimer());
}

Sequence SplashScreenController::SplashTimer() {
    if (VideoPlayer* video = splashScreenVideo.Get()) {
        // Its tune is music: it plays at the player's music volume.
        if (video->_audioSource) video->_audioSource->volume = SaveSystem::LocalData().musicVolume;
        video->Play();
    }
    co_await Wait::Seconds(kSplashTime);
    LoadMenu();
}

void SplashScreenController::OnStart() {
    // Both values come from OnCreate; a scene without an advert manager simply shows no advert.
    if (!isMobile || !_adsManagerMobie) return;
    _adsManagerMobie->RequestInterstitial();
    _adsManagerMobie->ShowInterstitialAd(kInterstitialDelay);
}

void SplashScreenController::OnFrame() {
    if (!splashScreenVideo) return;
    // The picture holds while the game clock is stopped (an advert over it).
    if (Time::TimeScale() == 0.0f) {
        splashScreenVideo->Pause();
    } else if (splashScreenVideo->IsPaused()) {
        splashScreenVideo->Play();
    }
}

void SplashScreenController::NextButton() {
    LoadMenu();
}

}  // namespace vb
