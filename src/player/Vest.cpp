#include "player/Vest.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/PickupFeed.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(Vest);

void Vest::OnStart() {
    _playerController = FindObjectOfType<PlayerController>();
    _playerHud = FindObjectOfType<PlayerHUD>();
    if (GameObject* source = FindWithTag("AudioSource"))
        _audioSourceVest = source->GetComponent<AudioSource>();
}

void Vest::OnTriggerEnter(Collider2D& other) {
    // Still in the world until the end of the frame: it acts once.
    if (gameObject().IsDestroyPending() || !other.gameObject().CompareTag("Player")) return;
    if (AudioSource* source = _audioSourceVest.Get())
        PlayEffect(source, Fx::VestPowerUp);
    if (PlayerController* player = _playerController.Get()) player->SetPlayerLife(kVestLife);
    RefillHearts();
    PickupFeed::Tell("vest", transform().Position());
    Destroy(gameObject());
}

// The HUD only ever empties hearts; filling them again is the vest's job.
// The armour heart for life 8 the HUD shows by itself.
void Vest::RefillHearts() {
    const PlayerHUD* hud = _playerHud.Get();
    if (!hud) return;
    ShowAll(hud->fullHeartBar, true);
    ShowAll(hud->halfHeartBar, false);
    ShowAll(hud->emptyHeartBar, false);
}

}  // namespace vb
