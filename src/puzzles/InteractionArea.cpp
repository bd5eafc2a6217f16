#include "puzzles/InteractionArea.hpp"

#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"

namespace vb {

void InteractionArea::OnCreate() {
    isPC = GameManager::Instance()->ChangePlatformManager()->IsPC();
    Created();
}

void InteractionArea::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player") || !Offers()) return;
    enteredTrigger = true;
    ShowControls(true);
}

void InteractionArea::OnTriggerExit(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    enteredTrigger = false;
    ShowControls(false);
}

// The key waits for a running game: behind the pause panel or during a
// cutscene it would open a panel nobody can close.
void InteractionArea::OnAfterFrame() {
    if (Input::GetButtonDown(Controls::Interact) && isPC && enteredTrigger && Time::TimeScale() > 0) KeyPressed();
}

void InteractionArea::ShowControls(bool shown) {
    if (GameObject* button = InteractButton.Get()) button->SetActive(shown);
    if (!isPC) return;
    if (GameObject* balloon = interactionBalloonE.Get()) balloon->SetActive(shown);
}

}  // namespace vb
