/*
 * Starts a dash from a polled button on PC or from the bound StartDash operation, both passing the
 * same checks; the player is looked up by tag once, at start.
 */
#include "player/DashPlayer.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "player/PlayerController.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(DashPlayer);

void DashPlayer::OnStart() {
    if (GameObject* player = FindWithTag("Player"))
        _playerController = player->GetComponent<PlayerController>();
    if (GameObject* j = FindWithTag("JoystickMove")) moveJoystick = j->GetComponent<Joystick>();
    isPC = GameManager::Instance()->ChangePlatformManager()->IsPC();
}

void DashPlayer::OnAfterFrame() {
    if (isPC && Input::GetButtonDown(Controls::Dash)) StartDash();
}

void DashPlayer::StartDash() {
    PlayerController* player = _playerController.Get();
    // Refused without a sound when the player cannot dash or both movement inputs are exactly
    // zero, as there is then no direction being steered.
    if (!player || !player->CanDash() ||
        (player->InputHorizontal() == 0.0f && player->InputVertical() == 0.0f))
        return;
    StartSequence(player->Dash(player->Direction()));
    PlayEffect(dashSound, Fx::Dash);
}

}  // namespace vb
