#include "world/loot/PileOfMoney.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/GameManager.hpp"

namespace vb {

VB_COMPONENT(PileOfMoney);

namespace {
constexpr int kScatterEffect = 39;
}

void PileOfMoney::OnTriggerEnter(Collider2D& other) {
    if (audioControllerState) return;
    _pileOfMoneyAnim->SetBool("pileOfMoneySmall", true);
    _spreadingAnim->SetBool("spreading", true);
    if (other.gameObject().CompareTag("Player"))
        GameManager::Instance()->AudioManager()->PlaySoundEffects(*_audioPileMoney, kScatterEffect);
    audioControllerState = true;
}

}  // namespace vb
