#include "world/arenas/ArenasPlateController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Input.hpp"
#include "platform/Time.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "session/GameController.hpp"

namespace vb {

VB_COMPONENT(ArenasPlateController);

void ArenasPlateController::OnCreate() {
    isPC = GameManager::Instance()->ChangePlatformManager()->IsPC();
}

void ArenasPlateController::OnTriggerEnter(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) PlayerOnPlate(true);
}

void ArenasPlateController::OnTriggerExit(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) PlayerOnPlate(false);
}

void ArenasPlateController::PlayerOnPlate(bool onPlate) {
    enteredTrigger = onPlate;
    if (GameObject* button = arenasPanelButton.Get()) button->SetActive(onPlate);
    if (!isPC) return;
    if (GameObject* balloon = interactionBalloonE.Get()) balloon->SetActive(onPlate);
}

void ArenasPlateController::OnAfterFrame() {
    if (!isPC || !enteredTrigger || !Input::GetButtonDown(Controls::Interact)) return;
    if (_lv5->OpenArenasPanel())
        ClosePanel();
    else
        OpenPanel();
}

void ArenasPlateController::OpenPanel() {
    if (GameController* game = GameController::Instance()) game->SetCanPause(false);
    _lv5->SetOpenArenasPanel(true);
    Time::SetTimeScale(0.0f);
    arenasPanel->SetActive(true);
    if (SaveSystem::LocalData().arenasCompleted) _finalVaultButtonAnim->Play("Button_Open");
}

// As the panel's close button does, but quietly.
void ArenasPlateController::ClosePanel() {
    if (GameController* game = GameController::Instance()) game->SetCanPause(true);
    Time::SetTimeScale(1.0f);
    _lv5->SetOpenArenasPanel(false);
    arenasPanel->SetActive(false);
}

}  // namespace vb
