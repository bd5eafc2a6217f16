#pragma once
// What the four characters who talk to the player share (the DJ on the
// walkie-talkie, the two cleaners, the security camera): an area around
// them that shows the interact button (and the "E" balloon on PC) while the
// player stands in it, a panel their dialogue runs in, and a loop sound that
// plays while the player is near.
//
// Talking hides the HUD's buttons, opens the panel and starts the node named
// after the speaker, the language, the scene and, for the DJ, the platform,
// when the saved progress allows it; the panel opens even when it does not.
// E on PC starts the talk or moves it on by one line. The talk ends by
// itself (FinishedDialogue), by the panel's X (XButton) or by walking away;
// all three close the panel and bring the HUD's buttons back. Nobody here
// stops the game clock or writes the save. The area is a use like any other
// (session/InteractionArea.hpp): no talk starts or moves on behind the pause
// panel or during a cutscene, and the interact button is off the screen while
// a talk is open.
//
// Each character keeps the names its scenes use for its own fields and lends
// them, and its row of differences, through the hooks below.
#include <string>
#include <string_view>

#include "platform/audio/AudioSource.hpp"
#include "platform/dialogue/DialogueRunner.hpp"
#include "platform/dialogue/LineView.hpp"
#include "session/InteractionArea.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

class DialogueCharacter : public InteractionArea {
  public:
    Ref<GameObject> buttonsHud;
    bool panelIsActive = false;
    Ref<DialogueRunner> _dialogueRunner;
    Ref<LineView> _lineView;

    // Bound in the scene: the interact button, the runner's end, the panel's X.
    void Interact() { Interaction(); }
    void FinishedDialogue();
    void XButton();

    void OnStart() override;

    // The language part of a node name for a position in the locale list:
    // "PTBR" for Brazilian Portuguese, "EN" for a position that is none of the seven.
    static std::string_view LanguageCode(int localeIndex);
    // Speaker_LANGUAGE_Scene, or Speaker_LANGUAGE_Scene_Platform with a platform.
    static std::string NodeName(std::string_view speaker, std::string_view language,
                                std::string_view scene, std::string_view platform = {});
    // The language part for the locale selected now.
    static std::string_view SelectedLanguageCode();

  protected:
    // --- The area's steps ---
    Ref<GameObject>& UseButton() final { return ButtonInteract(); }
    void Act() final;
    void KeyPressed() final;
    void Created() final;
    bool ShowsButton() const final { return !panelIsActive; }
    void PlayerEntered() final;
    void PlayerLeft() final;
    void EveryFrame() final;

    // Fields every character has, under the names that character's scenes use.
    void DescribeCharacter(Fields& f, const char* panelField, const char* buttonField);

    // --- The character's row ---
    virtual Ref<GameObject>& DialoguePanel() = 0;
    virtual Ref<GameObject>& ButtonInteract() = 0;
    virtual Ref<AudioSource>& LoopSource() = 0;
    virtual const char* LoopSourceTag() const = 0;
    virtual Fx LoopEffect() const = 0;
    virtual bool PlaysLoopOnEntering() const = 0;
    // The DJ finds his sound sources when he starts, the others when they are made.
    virtual bool SetsUpOnStart() const { return false; }
    virtual void SetUp();
    virtual void FirstStepsOfInteract() {}
    virtual void LaterStepsOfInteract() {}
    // The node to start now, or empty when the saved progress allows none.
    virtual std::string StartNode() const = 0;
    // Whatever the character does when a talk ends, however it ends.
    virtual void TalkEnded() {}

    static int ProgressCode();

  private:
    void ClosePanel();
};

}  // namespace vb
