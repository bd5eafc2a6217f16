/*
 * Describes the shot source beside the base weapon's fields and, where a HUD is present, gives it
 * the shotgun's reload time.
 */
#include "player/BoitoController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "player/PlayerHUD.hpp"

namespace vb {

VB_COMPONENT(BoitoController);

void BoitoController::Describe(Fields& f) {
    PlayerWeapon::Describe(f);
    f("_audioShootBoito", _audioShootBoito);
}

void BoitoController::OnWeaponStart() {
    if (_playerHud) _playerHud->SetCooldownTime(kReloadTime);
}

}  // namespace vb
