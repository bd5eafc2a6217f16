/*
 * Scatters the pile on the first trigger contact and ignores later ones. A contact by something
 * other than the player uses up that one scatter too, without sound.
 */
#include "world/loot/PileOfMoney.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(PileOfMoney);

namespace {
}

void PileOfMoney::OnTriggerEnter(Collider2D& other) {
    if (audioControllerState) return;
    _pileOfMoneyAnim->SetBool("pileOfMoneySmall", true);
    _spreadingAnim->SetBool("spreading", true);
    if (other.gameObject().CompareTag("Player"))
        PlayEffect(_audioPileMoney, Fx::PileOfMoneyTaken);
    audioControllerState = true;
}

}  // namespace vb
