/*
 * Runs the shared life of a safe, with the differences read through SafeKind(), SafeNumber() and
 * SafeAnimator(). A player round goes from OnContact() through TakePlayerShot(), and ApplyDamage()
 * lowers safeLife. OnFrame() then turns the state into a burst, a destroyed look and a saved flag.
 * droppedCoin is what keeps the coins to a single payout, whether the safe burst now or on an
 * earlier visit.
 */
#include "world/loot/SafeObject.hpp"

#include "enemies/PlayerProjectiles.hpp"
#include "platform/Random.hpp"
#include "platform/SceneFile.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/RunRecord.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

namespace {
constexpr float kFlashTime = 0.5f;
}  // namespace

void SafeObject::OnStart() {
    safeBoxCoinChance = Random::Range(1, 100);
}

void SafeObject::OnContact(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(kPlayerBulletTag)) return;
    PlayEffect(audioDemage, Fx::SafeHit);
    TakePlayerShot(collision, *this);
}

void SafeObject::ApplyDamage(int damage) {
    safeLife -= damage;
    Show(lifeSliderObject, true);
    if (Slider* bar = lifeBar.Get()) bar->SetValue(static_cast<float>(safeLife));
    SafeAnimator().SetBool("damage", true);
    StartSequence(HitFlash());
}

// Every hit has its own half second; the first to end clears the flash.
Sequence SafeObject::HitFlash() {
    co_await Wait::Seconds(kFlashTime);
    SafeAnimator().SetBool("damage", false);
}

// On the frame a numbered safe bursts, the coins fall first, then its flag is saved, and
// ShowOpenedBefore() already finds that flag set. Checking the flag ahead of Burst() would still
// pay out, since the flag is only set afterwards.
void SafeObject::OnFrame() {
    Burst();
    ShowDestroyed();
    ShowOpenedBefore();
}

void SafeObject::Burst() {
    if (safeLife > 0 || droppedCoin) return;
    PlayEffect(audioExplosion, SafeKind().burstEffect);
    for (int i = CoinCount(); i > 0; --i) DropCoin();
    droppedCoin = true;
    RunRecord::Get().Count(RunCounter::SafesOpened);
}

void SafeObject::ShowDestroyed() {
    if (safeLife > 0) return;
    Show(lifeSliderObject, false);
    Animator& animator = SafeAnimator();
    animator.SetBool("damage", false);
    animator.SetBool("destroyed", true);
    if (bool SaveData::*flag = Flag()) {
        SaveData& save = SaveSystem::LocalData();
        // This runs on every frame after the burst, so the check keeps the save to one write.
        if (!(save.*flag)) {
            save.*flag = true;
            SaveSystem::Save();
        }
    }
}

void SafeObject::ShowOpenedBefore() {
    bool SaveData::*flag = Flag();
    if (!flag || !(SaveSystem::LocalData().*flag)) return;
    SafeAnimator().SetBool("destroyedSave", true);
    Show(lifeSliderObject, false);
    // A remembered safe starts with its full safeLife again; this stops Burst() from paying out if
    // it is shot down once more.
    droppedCoin = true;
}

// Safe numbers count from 1, so number 3 reads flags[2]. Zero, the default, or a number past the
// list gives null, and such a safe is never remembered.
bool SaveData::*SafeObject::Flag() const {
    const auto flags = SafeKind().flags;
    const int number = SafeNumber();
    if (number < 1 || number > static_cast<int>(flags.size())) return nullptr;
    return flags[static_cast<std::size_t>(number - 1)];
}

int SafeObject::CoinCount() const {
    const Kind& kind = SafeKind();
    // The bands are upper limits in rising order and the first that holds the draw wins. For a
    // small safe, 60 passes 30 and 56 and fits 79, so it gives 1 + 2 = 3 coins.
    for (std::size_t band = 0; band < kind.coinBands.size(); ++band)
        if (safeBoxCoinChance <= kind.coinBands[band])
            return kind.fewestCoins + static_cast<int>(band);
    // A draw above the last band gets the largest count.
    return kind.fewestCoins + static_cast<int>(kind.coinBands.size()) - 1;
}

void SafeObject::DropCoin() {
    const Kind& kind = SafeKind();
    randomCoinPositionY = Random::Range(kind.offsetY.lo, kind.offsetY.hi);
    randomCoinPositionX = Random::Range(kind.offsetX.lo, kind.offsetX.hi);
    // Offsets are taken from the inner box, or from the safe itself when no box is set.
    const Transform& box = safeBox ? safeBox->transform() : transform();
    Instantiate(Coin, box.Position() + Vec2{randomCoinPositionX, randomCoinPositionY},
                box.Rotation());
}

}  // namespace vb
