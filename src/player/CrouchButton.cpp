/*
 * Toggles the crouch state and passes it on to the button's animator and the player.
 */
#include "player/CrouchButton.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "player/PlayerController.hpp"

namespace vb {

VB_COMPONENT(CrouchButton);

void CrouchButton::OnStart() { _playerController = FindObjectOfType<PlayerController>(); }

void CrouchButton::Crouch() {
    // Must flip before the call below, because PlayerController::Crouch reads isClicked back from
    // this button.
    isClicked = !isClicked;
    if (_crouchButtonAnimator) _crouchButtonAnimator->SetBool("isClicked", isClicked);
    if (_playerController) _playerController->Crouch();
}

}  // namespace vb
