#pragma once
// The plate in the middle of the gold vault: standing on it shows the button
// that opens the arenas panel (and the "E" balloon on PC, where the E key
// opens and closes the panel too, without the close button's click). The
// panel itself is the gold vault's (Lv5): the plate opens and closes it there.
#include "platform/animation/Animator.hpp"
#include "session/InteractionArea.hpp"
#include "world/levels/Lv5.hpp"

namespace vb {

class ArenasPlateController final : public InteractionArea {
  public:
    Ref<GameObject> arenasPanel;
    Ref<GameObject> arenasPanelButton;
    Ref<Lv5> _lv5;
    Ref<Animator> _finalVaultButtonAnim;

    void Describe(Fields& f) override {
        f("arenasPanel", arenasPanel)("arenasPanelButton", arenasPanelButton)(
            "interactionBalloonE", interactionBalloonE)("_lv5", _lv5)(
            "_finalVaultButtonAnim", _finalVaultButtonAnim)("enteredTrigger", enteredTrigger)(
            "isPC", isPC);
        f.Operation("Interaction", &ArenasPlateController::Interaction);
    }

  protected:
    Ref<GameObject>& UseButton() override { return arenasPanelButton; }
    void Act() override;
    void KeyPressed() override;
    ClockStop OwnClockStop() const override;
};

}  // namespace vb
