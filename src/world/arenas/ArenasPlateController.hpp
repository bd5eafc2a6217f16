#pragma once
// The plate in the middle of the gold vault: standing on it shows the button
// that opens the arenas panel (and the "E" balloon on PC, where the E key
// opens and closes the panel too, without the close button's click).
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "world/levels/Lv5.hpp"

namespace vb {

class ArenasPlateController final : public Component {
  public:
    Ref<GameObject> arenasPanel;
    Ref<GameObject> arenasPanelButton;
    Ref<GameObject> interactionBalloonE;
    Ref<Lv5> _lv5;
    Ref<Animator> _finalVaultButtonAnim;
    bool enteredTrigger = false;
    bool isPC = true;

    void Describe(Fields& f) override {
        f("arenasPanel", arenasPanel)("arenasPanelButton", arenasPanelButton)(
            "interactionBalloonE", interactionBalloonE)("_lv5", _lv5)(
            "_finalVaultButtonAnim", _finalVaultButtonAnim)("enteredTrigger", enteredTrigger)(
            "isPC", isPC);
    }
    void OnCreate() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;
    void OnAfterFrame() override;

  private:
    void PlayerOnPlate(bool onPlate);
    void OpenPanel();
    void ClosePanel();
};

}  // namespace vb
