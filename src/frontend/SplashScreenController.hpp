#pragma once
// The first scene the game opens: the splash video, then the menu after six
// seconds of game time or at once on a skip. On mobile an interstitial
// advert is asked for and shown two seconds in.
#include "services/AdsManagerMobile.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/video/VideoPlayer.hpp"

namespace vb {

class SplashScreenController : public Component {
  public:
    Ref<VideoPlayer> splashScreenVideo;
    Ref<AdsManagerMobile> _adsManagerMobie;  // spelt so: the scenes name it
    bool isMobile = false;

    static constexpr float kSplashTime = 6.0f;
    static constexpr float kInterstitialDelay = 2.0f;

    void Describe(Fields& f) override {
        f("splashScreenVideo", splashScreenVideo)("isMobile", isMobile);
        f.Operation("NextButton", &SplashScreenController::NextButton);
    }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void NextButton();

  private:
    Sequence SplashTimer();
};

}  // namespace vb
