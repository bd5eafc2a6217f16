/*
 * Turns taps or a held finger into changes of `isClicked`, with Set passing each one to the
 * animator and the player.
 */
#include "player/CrouchButton.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "player/PlayerController.hpp"
#include "services/Accessibility.hpp"

namespace vb {

VB_COMPONENT(CrouchButton);

void CrouchButton::OnStart() { _playerController = FindObjectOfType<PlayerController>(); }

void CrouchButton::OnFrame() {
    if (Accessibility::Get().CrouchToggles()) return;
    const Button* button = GetComponent<Button>();
    const bool held = button && button->IsPressed();
    // Set calls the player's Crouch without saying which state is meant, so it must run once per
    // change, not every frame. A missing Button counts as released.
    if (held != isClicked) Set(held);
}

void CrouchButton::Crouch() {
    if (Accessibility::Get().CrouchToggles()) Set(!isClicked);
}

void CrouchButton::Set(bool crouched) {
    isClicked = crouched;
    if (_crouchButtonAnimator) _crouchButtonAnimator->SetBool("isClicked", isClicked);
    if (_playerController) _playerController->Crouch();
}

}  // namespace vb
