/*
 * Drains an image's fill by frame time, re-reading the duration from the HUD every frame.
 */
#include "player/PlayerCooldown.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "player/PlayerHUD.hpp"

namespace vb {

VB_COMPONENT(PlayerCooldown);

void PlayerCooldown::OnStart() {
    _playerHud = FindObjectOfType<PlayerHUD>();
}

void PlayerCooldown::OnFrame() {
    isCooldown = true;
    if (_playerHud) cooldownTime = _playerHud->CooldownTime();
    if (!cooldownImage || cooldownTime <= 0.0f) return;
    // With a cooldownTime of 1.5, a 0.03 s frame takes 0.02 off the fill.
    cooldownImage->fillAmount -= 1.0f / cooldownTime * Time::DeltaTime();
    if (cooldownImage->fillAmount <= 0.0f) cooldownImage->fillAmount = 1.0f;
}

}  // namespace vb
