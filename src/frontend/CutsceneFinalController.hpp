#pragma once
// The closing story video, after the final vault; then back to the menu,
// which on mobile shows one interstitial advert when it starts.
#include "frontend/StoryVideo.hpp"

namespace vb {

class CutsceneFinalController : public StoryVideo {
  public:
    Ref<VideoPlayer> cutFinalPT;
    Ref<VideoPlayer> cutFinalEN;

    static constexpr float kStoryTime = 24.5f;

    void Describe(Fields& f) override {
        f("cutFinalPT", cutFinalPT)("cutFinalEN", cutFinalEN)("isPC", isPC)("isMobile", isMobile);
        f.Operation("NextScene", &CutsceneFinalController::NextScene);
    }

    void NextScene() override;

  protected:
    VideoPlayer* VideoPT() const override { return cutFinalPT.Get(); }
    VideoPlayer* VideoEN() const override { return cutFinalEN.Get(); }
    float StoryTime() const override { return kStoryTime; }
};

}  // namespace vb
