/*
 * Runs the store from two sources that must agree: the working fields (the shown skin, the coins,
 * the unlock flags) and the save data. OnStart fills the fields from the save; browsing, equipping
 * and buying then write what they change to the save and finish in UpdateUI, which redraws the
 * panel from both. So a change has to reach the fields and the save before UpdateUI runs. A
 * purchase is split in two: ButtonBuy starts a timed sequence, and CompletePurchase does the
 * writing, reached from the end of the wait or from the panel closing, whichever comes first.
 */
#include "frontend/StoreController.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Image.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(StoreController);

namespace {
// Like the helpers below, does nothing when the reference yields no object, so a scene may leave a
// label or button out.
void Show(const Ref<Text>& t, bool shown) {
    if (Text* text = t.Get()) text->gameObject().SetActive(shown);
}

// Plain decimal text, the shortest that reads back the same (0.2, not 0.200000).
std::string Decimal(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the two ends.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

void SetText(const Ref<Text>& label, const std::string& value) {
    if (Text* t = label.Get()) t->SetText(value);
}

void SetFace(const Ref<Text>& label, Color color) {
    if (Text* t = label.Get()) t->color = color;
}

void SetButton(const Ref<Button>& button, bool interactable) {
    if (Button* b = button.Get()) b->SetInteractable(interactable);
}

void SetImageAlpha(const Ref<Button>& button, float opacity) {
    if (Button* b = button.Get())
        if (Image* image = b->image()) image->color = Color{1, 1, 1, opacity};
}

// White with the opacity as an 8-bit alpha, as the labels' face colour takes it.
Color Face(float opacity) {
    // Rounding to a whole step of 255 moves some values slightly: 0.4 gives 102 and stays 0.4,
    // while 0.5 gives 127.5, rounds to 128 and becomes about 0.502. Values outside 0 to 1 are
    // clamped first.
    const float alpha8 = std::round(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
    return Color{1, 1, 1, alpha8 / 255.0f};
}
}  // namespace

void StoreController::Describe(Fields& f) {
    f("buttonBuy", buttonBuy)("buttonEquip", buttonEquip)("buyText", buyText)(
        "unlockedText", unlockedText)("equipText", equipText)("nameText", nameText)(
        "priceText", priceText)("lifeText", lifeText)("munitionText", munitionText)(
        "rateFireText", rateFireText)("coinText", coinText)(
        "transparencyRemoved", transparencyRemoved)("appliedTransparency", appliedTransparency)(
        "coins", coins)("selectedSkin", selectedSkin)("skinsUnlocked", skinsUnlocked)(
        "skinsBlocked", skinsBlocked)("skinPrefab", skinPrefab)("coinSkin", coinSkin);
    f.Check([this]() -> std::string {
        if (skinsUnlocked.size() != skinPrefab.size() || skinsBlocked.size() != skinPrefab.size())
            return "skinsUnlocked, skinsBlocked and skinPrefab need one entry per skin";
        // The position and the number are used interchangeably: browsing indexes the list by
        // position, while CanBuy and CompletePurchase read the skin's own number.
        for (std::size_t i = 0; i < skinPrefab.size(); ++i)
            if (skinPrefab[i].selectedSkin != static_cast<int>(i))
                return "skinPrefab item " + std::to_string(i) + " has selectedSkin " +
                       std::to_string(skinPrefab[i].selectedSkin) + "; it must be its position";
        return {};
    });
    f.Operation("ButtonNext", &StoreController::ButtonNext)
        .Operation("ButtonPrevious", &StoreController::ButtonPrevious)
        .Operation("ButtonBuy", &StoreController::ButtonBuy)
        .Operation("ButtonEquip", &StoreController::ButtonEquip)
        .Operation("UpdateUI", &StoreController::UpdateUI);
}

void StoreController::OnStart() {
    if (GameObject* source = FindWithTag("AudioSource"))
        _audioSourceButton = source->GetComponent<AudioSource>();
    const SaveData& save = SaveSystem::LocalData();
    selectedSkin = save.selectedSkin;
    // An edited save may name a skin the store does not have.
    if (!skinPrefab.empty() &&
        (selectedSkin < 0 || selectedSkin >= static_cast<int>(skinPrefab.size()))) {
        Log::Warning("StoreController: the saved skin " + std::to_string(selectedSkin) +
                     " is not one of the store's " + std::to_string(skinPrefab.size()) +
                     " skins; skin 0 shows instead");
        // Only the field is corrected; the save keeps its number until a skin is equipped, browsed
        // onto while unlocked, or bought. Until then skin 0, if owned, reads as not worn.
        selectedSkin = 0;
    }
    coins = save.numberOfCoins;
    for (std::size_t i = 0; i < skinsUnlocked.size(); ++i)
        Show(skinsUnlocked[i], static_cast<int>(i) == selectedSkin);
    // Must come before UpdateUI, which chooses between the buy and equip layouts by this flag. A
    // free skin counts as owned with no entry in the save.
    for (SkinInformation& skin : skinPrefab)
        skin.isUnlocked = skin.price == 0 || save.GetSkinUnlocked(skin.name);
    UpdateUI();
}

void StoreController::OnFrame() {
    UpdateCoin();
}

// Null when the list is empty or the index is outside it, so callers test the result unless they
// have just put the index in range.
SkinInformation* StoreController::Shown() {
    if (selectedSkin < 0 || selectedSkin >= static_cast<int>(skinPrefab.size())) return nullptr;
    return &skinPrefab[static_cast<std::size_t>(selectedSkin)];
}

void StoreController::UpdateText() {
    if (const SkinInformation* skin = Shown()) {
        SetText(nameText, skin->name);
        SetText(rateFireText, Decimal(skin->rateFire));
        SetText(lifeText, std::to_string(skin->life));
        SetText(munitionText, std::to_string(skin->munition));
        SetText(priceText, std::to_string(skin->price));
    }
    // Outside the test above, so the balance shows even when there is no skin to describe.
    SetText(coinText, std::to_string(coins));
}

bool StoreController::CanBuy(const SkinInformation& skin) const {
    return skin.selectedSkin >= 1 && skin.selectedSkin <= 3 && coins >= skin.price;
}

void StoreController::UpdateUI() {
    UpdateText();
    const SkinInformation* skin = Shown();
    if (!skin) return;
    ShowButtons(skin->isUnlocked);
    if (skin->isUnlocked) {
        // Worn is judged by the save, not by the skin on show, so the save has to be written
        // before this runs.
        const bool worn = SaveSystem::LocalData().selectedSkin == selectedSkin;
        SetButton(buttonBuy, false);
        // This also fades unlockedText, which shares the buy button's opacity.
        ButtonBuyOpacity(appliedTransparency);
        SetButton(buttonEquip, true);
        ButtonEquipOpacity(transparencyRemoved);
        if (Text* label = equipText.Get()) label->SetLocalisationKey(worn ? kEquippedKey : kEquipKey);
        ShowPictures(selectedSkin, true, false);
        Show(buyText, false);
        Show(priceText, false);
        Show(unlockedText, true);
    } else {
        const bool buyable = CanBuy(*skin);
        SetButton(buttonBuy, buyable);
        ButtonBuyOpacity(buyable ? transparencyRemoved : appliedTransparency);
        SetButton(buttonEquip, false);
        ButtonEquipOpacity(appliedTransparency);
        ShowPictures(selectedSkin, false, true);
        Show(unlockedText, false);
        Show(priceText, true);
        Show(buyText, true);
    }
}

void StoreController::ShowButtons(bool owned) {
    if (Button* buy = buttonBuy.Get()) buy->gameObject().SetActive(!owned);
    if (Button* equip = buttonEquip.Get()) equip->gameObject().SetActive(owned);
}

void StoreController::ButtonBuyOpacity(float opacity) {
    SetImageAlpha(buttonBuy, opacity);
    const Color face = Face(opacity);
    SetFace(priceText, face);
    SetFace(unlockedText, face);
    SetFace(buyText, face);
}

void StoreController::ButtonEquipOpacity(float opacity) {
    SetImageAlpha(buttonEquip, opacity);
    SetFace(equipText, Face(opacity));
}

// Runs each frame, so the coin picture follows the balance without the purchase code having to
// call it.
void StoreController::UpdateCoin() {
    if (coinSkin.size() < 2) return;
    Show(coinSkin[0], coins != 0);
    Show(coinSkin[1], coins == 0);
}

void StoreController::ShowPictures(int skin, bool unlocked, bool blocked) {
    // A negative index turns into a huge unsigned number and fails both bounds checks, so nothing
    // is touched.
    const auto i = static_cast<std::size_t>(skin);
    if (i < skinsUnlocked.size()) Show(skinsUnlocked[i], unlocked);
    if (i < skinsBlocked.size()) Show(skinsBlocked[i], blocked);
}

void StoreController::ButtonNext() {
    Browse(+1);
}
void StoreController::ButtonPrevious() {
    Browse(-1);
}

void StoreController::Browse(int step) {
    const int count = static_cast<int>(skinPrefab.size());
    if (count == 0) return;
    // Hides the old skin's pictures while the index still points at it; UpdateUI only sets those
    // of the current skin.
    ShowPictures(selectedSkin, false, false);
    PlayEffect(_audioSourceButton, Fx::StoreBrowse);
    // Adding count keeps the remainder from being negative. With 4 skins, stepping back from 0
    // gives -1, then 3; stepping on from 3 gives 4, then 0.
    selectedSkin = ((selectedSkin + step) % count + count) % count;
    ShowPictures(selectedSkin, true, true);
    if (Shown()->isUnlocked) {
        SaveSystem::LocalData().selectedSkin = selectedSkin;
        SaveSystem::Save();
    }
    UpdateUI();
}

void StoreController::ButtonEquip() {
    const SkinInformation* skin = Shown();
    if (!skin || !skin->isUnlocked) return;
    SaveSystem::LocalData().selectedSkin = selectedSkin;
    SaveSystem::Save();
    UpdateUI();
}

void StoreController::ButtonBuy() {
    // A second press while the first purchase runs would pay twice for one skin.
    if (purchase_.Running()) return;
    if (!Shown()) return;
    // The handle is kept so that the next press can tell whether this purchase is still running.
    purchase_ = StartSequence(Purchase(selectedSkin));
}

// The skin is the one shown at the press: browsing during the wait must not
// buy another.
Sequence StoreController::Purchase(int bought) {
    PlayEffect(_audioSourceButton, Fx::StoreBuy);
    // Set before the wait, so that closing the panel during it still finds the purchase to make.
    pending_ = bought;
    co_await Wait::Seconds(kPurchaseWait);
    CompletePurchase();
}

// The panel closed under a purchase the player heard (its X pressed just
// before Buy): the purchase is made now rather than lost with the wait.
void StoreController::OnDeactivated() {
    CompletePurchase();
}

void StoreController::CompletePurchase() {
    if (pending_ < 0) return;
    // Clearing pending_ as it is read makes the purchase happen once: if the panel closed first, a
    // later call from the sequence finds -1 and returns.
    const int bought = std::exchange(pending_, -1);
    SkinInformation* skin = &skinPrefab[static_cast<std::size_t>(bought)];
    SaveData& save = SaveSystem::LocalData();
    // The unlock is saved before the coins are taken, so a stop between the two saves leaves the
    // skin owned and the coins unspent, not the reverse.
    save.UnlockedSkins.Set(skin->name, true);
    SaveSystem::Save();
    coins -= skin->price;
    save.numberOfCoins = coins;
    SaveSystem::Save();
    skin->isUnlocked = true;
    // The player may have browsed on during the wait; that skin's pictures are hidden before the
    // view returns to the one bought.
    if (selectedSkin != bought) ShowPictures(selectedSkin, false, false);
    selectedSkin = skin->selectedSkin;
    save.selectedSkin = selectedSkin;
    SaveSystem::Save();
    UpdateUI();
}

}  // namespace vb
