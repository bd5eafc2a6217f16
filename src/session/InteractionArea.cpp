#include "session/InteractionArea.hpp"

#include "platform/ClockStops.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"
#include "session/GameController.hpp"

namespace vb {

// Behind the pause panel or during a cutscene a use would open a panel nobody
// can close, or let the game run under them.
bool InteractionArea::GameAllowsUse(ClockStop own) {
    if (const GameController* level = GameController::Instance())
        if (level->isOpenPaused || level->RunningCutscene()) return false;
    return !ClockStops::Get().StoppedByOthers(own.first, own.second);
}

void InteractionArea::ShowPanel(GameObject& panel, std::string_view reason, bool shown) {
    panel.SetActive(shown);
    if (shown)
        ClockStops::Get().Hold(panel, reason);
    else
        ClockStops::Get().Release(panel, reason);
}

void InteractionArea::Interaction() {
    if (MayUse()) Act();
}

void InteractionArea::OnCreate() {
    isPC = GameManager::Instance()->ChangePlatformManager()->IsPC();
    Created();
}

void InteractionArea::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player") || !Offers()) return;
    enteredTrigger = true;
    PlayerEntered();
    ShowControls();
}

void InteractionArea::OnTriggerExit(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    enteredTrigger = false;
    PlayerLeft();
    ShowControls();
}

void InteractionArea::OnAfterFrame() {
    EveryFrame();
    ShowControls();
    if (Input::GetButtonDown(Controls::Interact) && isPC && enteredTrigger && Offers() && MayUse())
        KeyPressed();
}

// Set again every frame: whatever the rule or the thing decides now shows,
// whoever took the controls off the screen meanwhile.
void InteractionArea::ShowControls() {
    const bool offered = enteredTrigger && Offers() && MayUse();
    if (GameObject* button = UseButton().Get()) button->SetActive(offered && ShowsButton());
    if (GameObject* balloon = interactionBalloonE.Get()) balloon->SetActive(offered && isPC);
}

}  // namespace vb
