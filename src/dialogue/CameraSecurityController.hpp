#pragma once
// The security camera of the computers room, who types all day and hates
// being interrupted: her keyboard clatters while the player is near, and
// she snaps at him each time he speaks to her.
#include "dialogue/DialogueCharacter.hpp"

namespace vb {

class CameraSecurityController final : public DialogueCharacter {
  public:
    Ref<GameObject> dialoguePanel;
    Ref<GameObject> buttonInteract;
    Ref<AudioSource> _audioTyping;
    Ref<AudioSource> _audioAngry;

    void Describe(Fields& f) override {
        DescribeCharacter(f, "dialoguePanel", "buttonInteract");
        f("_audioTyping", _audioTyping)("_audioAngry", _audioAngry);
    }

  protected:
    Ref<GameObject>& DialoguePanel() override { return dialoguePanel; }
    Ref<GameObject>& ButtonInteract() override { return buttonInteract; }
    Ref<AudioSource>& LoopSource() override { return _audioTyping; }
    const char* LoopSourceTag() const override { return "LoopCameraSecurity"; }
    Fx LoopEffect() const override { return Fx::Typing; }
    bool PlaysLoopOnEntering() const override { return true; }
    void FirstStepsOfInteract() override { PlayEffect(_audioAngry, Fx::OperatorAngry); }
    std::string StartNode() const override;
};

}  // namespace vb
