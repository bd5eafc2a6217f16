/*
 * Lets player shots wear down a pile of gold and then breaks it. OnContact() hands the hit to
 * TakePlayerShot() with the pile as target, and ApplyDamage() only lowers life and updates the
 * bar. The break itself waits for OnFrame(), which acts once life is at zero or below.
 */
#include "world/loot/PileOfGoldLifeController.hpp"

#include "enemies/PlayerProjectiles.hpp"
#include "platform/ComponentRegistry.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(PileOfGoldLifeController);

namespace {
}

void PileOfGoldLifeController::Describe(Fields& f) {
    f("life", life)("_goldLife", _goldLife)("lifeObject", lifeObject)(
        "spritePileOfGold", spritePileOfGold)("polygonCollider", polygonCollider)(
        "boxCollider", boxCollider)("pileOfGold", pileOfGold)("brokedGold", brokedGold)(
        "soundPlayed", soundPlayed);
    f.Operation("ApplyDamage", &PileOfGoldLifeController::ApplyDamage);
}

void PileOfGoldLifeController::OnStart() {
    _goldLife->SetLifeMax(life);
    _goldLife->SetLife(life);
    boxCollider = GetComponent<BoxCollider2D>();
    spritePileOfGold = GetComponent<SpriteRenderer>();
}

// The round hands its damage over; a pile makes no sound of its own when hit.
void PileOfGoldLifeController::OnContact(const Collision2D& collision) {
    TakePlayerShot(collision, *this);
}

void PileOfGoldLifeController::ApplyDamage(int damage) {
    life -= damage;
    lifeObject->SetActive(true);
    _goldLife->SetLife(life);
}

void PileOfGoldLifeController::OnFrame() {
    if (life > 0) return;
    pileOfGold->SetBool("IsDeath", true);
    // The broken state is set again on every frame after the break, which changes nothing further;
    // the crash would restart each time, so it needs this guard.
    if (!soundPlayed) {
        PlayEffect(brokedGold, Fx::PileOfGoldBreaks);
        soundPlayed = true;
    }
    // ApplyDamage() switches the bar on even for the last hit, so it is hidden here.
    lifeObject->SetActive(false);
    polygonCollider->SetEnabled(false);
    if (BoxCollider2D* box = boxCollider.Get()) box->SetEnabled(false);
    if (SpriteRenderer* sprite = spritePileOfGold.Get()) {
        sprite->sortingLayer = "Below";
        sprite->sortingOrder = 1;
    }
}

}  // namespace vb
