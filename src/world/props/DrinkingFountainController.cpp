#include "world/props/DrinkingFountainController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(DrinkingFountainController);

void DrinkingFountainController::Describe(Fields& f) {
    f("InteractButton", InteractButton)("interactionBalloonE", interactionBalloonE)(
        "_drinkingFountainAnim", _drinkingFountainAnim)("enteredTrigger", enteredTrigger);
    f.Operation("Interaction", &DrinkingFountainController::Interaction);
}

void DrinkingFountainController::OnCreate() {
    isPC = GameManager::Instance()->ChangePlatformManager()->IsPC();
    if (GameObject* shared = FindWithTag("AudioSource"))
        _audioSourceBubble = shared->GetComponent<AudioSource>();
}

void DrinkingFountainController::PlayerAtFountain(bool at) {
    enteredTrigger = at;
    if (InteractButton) InteractButton->SetActive(at);
    if (isPC && interactionBalloonE) interactionBalloonE->SetActive(at);
}

void DrinkingFountainController::OnTriggerEnter(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) PlayerAtFountain(true);
}

void DrinkingFountainController::OnTriggerExit(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) PlayerAtFountain(false);
}

void DrinkingFountainController::OnAfterFrame() {
    if (isPC && enteredTrigger && Input::GetButtonDown(Controls::Interact)) Interaction();
}

void DrinkingFountainController::Interaction() {
    if (_audioSourceBubble)
        PlayEffect(_audioSourceBubble, Fx::DrinkingFountain);
    if (_drinkingFountainAnim) _drinkingFountainAnim->SetTrigger("bubbles");
}

}  // namespace vb
