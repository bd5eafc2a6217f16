/*
 * Turns repeated trigger contacts into a single hit. The first contact that finds a living player
 * sets alreadyHit, which turns away later ones until KickController clears it as its crack closes.
 * The damage is read from the kick at the moment of the hit.
 */
#include "boss/CrackController.hpp"

#include "boss/KickController.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/PlayerController.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(CrackController);

void CrackController::Describe(Fields& f) {
    f("_kickController", _kickController)("_crackSound", _crackSound)(
        "_playerController", _playerController)("alreadyHit", alreadyHit);
    f.Operation("Cracking", &CrackController::Cracking);
}

void CrackController::OnStart() {
    _playerController = FindObjectOfType<PlayerController>();
}

void CrackController::OnTriggerStay(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player") || alreadyHit) return;
    // The crack may open before it has started.
    if (!_playerController) _playerController = other.gameObject().GetComponent<PlayerController>();
    // Returning before the flag is set leaves the hit unspent, so a later contact can still land
    // it.
    if (!_playerController || _playerController->PlayerLife() < 1 || !_kickController) return;
    alreadyHit = true;
    _playerController->ApplyDamage(_kickController->Damage());
}

void CrackController::Cracking() {
    PlayEffect(_crackSound, Fx::FloorCrack);
}

}  // namespace vb
