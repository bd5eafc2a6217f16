#include "session/Coin.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/PickupFeed.hpp"
#include "services/RunRecord.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(Coin);

namespace {
}

void Coin::OnStart() {
    if (GameObject* source = FindWithTag("AudioSource"))
        _audioSourceCoin = source->GetComponent<AudioSource>();
}

void Coin::OnTriggerEnter(Collider2D& other) {
    // The coin stays in the world until the end of the frame: a second
    // touch before then must not pay again.
    if (gameObject().IsDestroyPending() || !other.gameObject().CompareTag("Player")) return;
    // Taken first: whatever the save does after, the coin is gone and paid once.
    Destroy(gameObject());
    SaveSystem::LocalData().AddCoins(priceCoin);
    RunRecord::Get().Count(RunCounter::Coins, priceCoin);
    SaveSystem::Save();
    if (AudioSource* source = _audioSourceCoin.Get())
        PlayEffect(source, Fx::CoinPickedUp);
    PickupFeed::Tell("coin", transform().Position(), priceCoin);
}

}  // namespace vb
