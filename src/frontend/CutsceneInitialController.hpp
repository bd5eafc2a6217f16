#pragma once
// The opening story video, played before every start or continuation of the
// game; then the level scene of the saved progress code, with the music the
// scene catalogue gives for it.
#include "frontend/StoryVideo.hpp"

namespace vb {

class CutsceneInitialController : public StoryVideo {
  public:
    Ref<VideoPlayer> cutInitialPT;
    Ref<VideoPlayer> cutInitialEN;

    static constexpr float kStoryTime = 44.5f;

    void Describe(Fields& f) override {
        f("cutInitialPT", cutInitialPT)("cutInitialEN", cutInitialEN)("isPC", isPC)("isMobile",
                                                                                    isMobile);
        f.Operation("NextScene", &CutsceneInitialController::NextScene);
    }

    // The floor the video hands over to is made ready while it plays.
    void OnStart() override;
    // A progress code outside the catalogue goes nowhere.
    void NextScene() override;

  protected:
    VideoPlayer* VideoPT() const override { return cutInitialPT.Get(); }
    VideoPlayer* VideoEN() const override { return cutInitialEN.Get(); }
    float StoryTime() const override { return kStoryTime; }
};

}  // namespace vb
