/*
 * Gathers the level's weapons, sound source and game controller at start, then on the player's
 * touch applies the power-up to whichever were found and removes itself. Weapons that first appear
 * after OnStart are not quickened.
 */
#include "player/GoldenBullet.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/PickupFeed.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(GoldenBullet);

namespace {

// Each weapon supplies its own golden rate; null is a weapon that was not found or is gone.
void Quicken(PlayerWeapon* weapon) {
    if (weapon) weapon->SetFireRate(weapon->GoldenBulletRate());
}
}  // namespace

void GoldenBullet::OnStart() {
    _ak47 = FindObjectOfType<AK47Controller>();
    _famas = FindObjectOfType<FamasController>();
    _mcx = FindObjectOfType<MCXController>();
    _boito = FindObjectOfType<BoitoController>();
    if (GameObject* source = FindWithTag("AudioSource"))
        _audioSourceGoldenBullet = source->GetComponent<AudioSource>();
    _gameController = FindObjectOfType<GameController>();
}

// Destroy leaves the object pending for a while, so a second player collider could otherwise
// trigger it again.
void GoldenBullet::OnTriggerEnter(Collider2D& other) {
    // Still in the world until the end of the frame: it acts once.
    if (gameObject().IsDestroyPending() || !other.gameObject().CompareTag("Player")) return;
    if (GameController* level = _gameController.Get()) level->SetCaughtGoldenBullet(true);
    // Played on the tagged source, not one of its own, because this object is about to go.
    if (AudioSource* source = _audioSourceGoldenBullet.Get())
        PlayEffect(source, Fx::GoldenBulletPowerUp);
    Quicken(_ak47.Get());
    Quicken(_mcx.Get());
    Quicken(_famas.Get());
    Quicken(_boito.Get());
    PickupFeed::Tell("goldenBullet", transform().Position());
    Destroy(gameObject());
}

}  // namespace vb
