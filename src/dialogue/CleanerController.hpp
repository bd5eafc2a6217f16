#pragma once
// What the two cleaners share: she sweeps (the sweeping loop) until the
// player first speaks to her, jumps with a scream the first time, and from
// then on stands still for the rest of the visit. Each cleaner names her
// animator her own way and screams in her own time.
#include "dialogue/DialogueCharacter.hpp"
#include "platform/animation/Animator.hpp"

namespace vb {

class CleanerController : public DialogueCharacter {
  public:
    Ref<GameObject> dialoguePanel;
    Ref<GameObject> buttonInteract;
    bool audioController = false;  // the scare has been played this visit
    Ref<AudioSource> audioScareCleaner;
    Ref<AudioSource> _audioSweeping;

  protected:
    void DescribeCleaner(Fields& f, const char* animatorField);

    virtual Ref<Animator>& CleanerAnimator() = 0;
    virtual Fx ScareEffect() const = 0;
    virtual float ScareDelay() const = 0;  // seconds of game time; 0 screams at once
    virtual int FloorCode() const = 0;
    virtual const char* Speaker() const = 0;
    virtual const char* Floor() const = 0;

    Ref<GameObject>& DialoguePanel() override { return dialoguePanel; }
    Ref<GameObject>& ButtonInteract() override { return buttonInteract; }
    Ref<AudioSource>& LoopSource() override { return _audioSweeping; }
    const char* LoopSourceTag() const override { return "LoopSweeping"; }
    Fx LoopEffect() const override { return Fx::CleanerSweeping; }
    bool PlaysLoopOnEntering() const override { return !audioController; }
    void FirstStepsOfInteract() override;
    void LaterStepsOfInteract() override;
    std::string StartNode() const override;

  private:
    Sequence ScareLater();
};

}  // namespace vb
