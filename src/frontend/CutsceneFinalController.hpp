#pragma once
// The closing story video, after the final vault; then the run's results
// card (RunRecord.hpp), and from it back to the menu, which on mobile shows
// one interstitial advert when it starts.
//
// The video's end (its timer, Skip, a click on PC) shows the card and ends
// the run; the card waits for the player: its Continue button, the
// keyboard's confirm or a click leaves for the menu. For its first moment
// the card takes no input, so the click that ended the video does not end
// the card as well.
#include "frontend/StoryVideo.hpp"
#include "platform/ui/Button.hpp"

namespace vb {

class CutsceneFinalController : public StoryVideo {
  public:
    Ref<VideoPlayer> cutFinalPT;
    Ref<VideoPlayer> cutFinalEN;
    Ref<GameObject> resultsCard;  // none: straight to the menu
    Ref<Button> continueButton;
    Ref<GameObject> skipButton;

    static constexpr float kStoryTime = 24.5f;
    // Real seconds the card takes no input for.
    static constexpr float kResultsSettle = 0.6f;

    void Describe(Fields& f) override {
        f("cutFinalPT", cutFinalPT)("cutFinalEN", cutFinalEN)("isPC", isPC)("isMobile", isMobile)(
            "resultsCard", resultsCard)("continueButton", continueButton)("skipButton", skipButton);
        f.Operation("NextScene", &CutsceneFinalController::NextScene);
    }
    void OnFrame() override;

    void NextScene() override;

  protected:
    VideoPlayer* VideoPT() const override { return cutFinalPT.Get(); }
    VideoPlayer* VideoEN() const override { return cutFinalEN.Get(); }
    float StoryTime() const override { return kStoryTime; }

  private:
    void ShowResults();
    bool Settled() const;
    bool resultsShown_ = false;
    float resultsAt_ = 0.0f;
};

}  // namespace vb
