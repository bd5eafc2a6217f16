#pragma once
// The floor's power panel. While it is broken, using it opens the wire
// puzzle with the game clock stopped; once repaired, using it breaks it
// again, in a shower of sparks: lights off, the sliding door shut, saved.
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "session/InteractionArea.hpp"

namespace vb {

class WireTaskController;

class PowerPanelController final : public InteractionArea {
  public:
    Ref<GameObject> InteractButton;
    Ref<GameObject> wireConnectionPanel;
    Ref<WireTaskController> _wireTaskController;
    Ref<Animator> _powerPanelAnimator;
    Ref<Animator> _sparkleAnimator;
    Ref<Animator> _automaticDoorAnim;
    Ref<AudioSource> _audioPainel;

    // The wire panel holds the clock for this while it is open.
    static constexpr const char* kClockStop = "wire puzzle";

    void Describe(Fields& f) override;

    // Fires the light trigger and clears the other: a trigger left over from
    // a switch the animator had no use for would undo the next one.
    static void SwitchLights(Animator& animator, bool on);

  protected:
    Ref<GameObject>& UseButton() override { return InteractButton; }
    void Act() override;
    void Created() override;
    void KeyPressed() override;
    ClockStop OwnClockStop() const override { return {wireConnectionPanel.Get(), kClockStop}; }

  private:
    void BreakPanel();
    void OpenPuzzle();
    Sequence SparkTimer();
};

}  // namespace vb
