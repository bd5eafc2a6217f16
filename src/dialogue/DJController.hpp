#pragma once
// The DJ, heard over the walkie-talkie on the first five floors: he guides
// the heist floor by floor, in words that suit the platform's controls. The
// walkie-talkie calls (its signal loop) while the player is near and no talk
// is open; answering it stops the signal, plays the pick-up and, on mobile,
// buzzes the phone half a second later.
#include "dialogue/DialogueCharacter.hpp"
#include "platform/animation/Animator.hpp"
#include "services/HapticFeedbackManager.hpp"

namespace vb {

class DJController final : public DialogueCharacter {
  public:
    Ref<GameObject> dialoguePanelDJ;
    Ref<GameObject> buttonInteractDJ;
    Ref<Animator> walkieTalkieAnimator;
    Ref<AudioSource> _audioSourceTalkie;
    Ref<AudioSource> _audioSourceTalkieSinal;
    Ref<HapticFeedbackManager> _hapticFeedbackMan;
    bool isMobile = false;

    void Describe(Fields& f) override {
        DescribeCharacter(f, "dialoguePanelDJ", "buttonInteractDJ");
        f("walkieTalkieAnimator", walkieTalkieAnimator)("_audioSourceTalkie", _audioSourceTalkie)(
            "_audioSourceTalkieSinal", _audioSourceTalkieSinal)(
            "_hapticFeedbackMan", _hapticFeedbackMan)("isMobile", isMobile);
    }

  protected:
    Ref<GameObject>& DialoguePanel() override { return dialoguePanelDJ; }
    Ref<GameObject>& ButtonInteract() override { return buttonInteractDJ; }
    Ref<AudioSource>& LoopSource() override { return _audioSourceTalkieSinal; }
    const char* LoopSourceTag() const override { return "AudioDJLoop"; }
    Fx LoopEffect() const override { return Fx::WalkieTalkieSignal; }
    bool PlaysLoopOnEntering() const override { return !panelIsActive; }
    bool SetsUpOnStart() const override { return true; }
    void SetUp() override;
    void FirstStepsOfInteract() override;
    std::string StartNode() const override;
    void TalkEnded() override;

  private:
    Sequence Vibrate();
    void SetWalkie(bool talking);
};

}  // namespace vb
