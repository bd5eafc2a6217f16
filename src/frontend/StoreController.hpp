#pragma once
// The store panel of the menu: browse the skins both ways, buy a locked one
// with the coins of the wallet, and wear an unlocked one. Browsing onto an
// unlocked skin equips it at once; browsing past a locked one keeps the skin
// equipped before. The buy button is available only for skins 1 to 3 and
// only with coins enough; a purchase equips the skin it bought.
//
// One of the two buttons shows at a time, so none stands empty or says what
// is not so: on a skin not bought the buy button (its lock, its price above
// it), on one owned the equip button, reading "Equipped" on the skin worn
// and "Equip" on another.
#include <vector>

#include "frontend/SkinInformation.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

class StoreController : public Component {
  public:
    Ref<Button> buttonBuy, buttonEquip;
    Ref<Text> buyText, unlockedText, equipText;
    Ref<Text> nameText, priceText, lifeText, munitionText, rateFireText, coinText;
    float transparencyRemoved = 1.0f;
    float appliedTransparency = 0.4f;
    Ref<AudioSource> _audioSourceButton;
    int coins = 0;
    int selectedSkin = 0;
    std::vector<Ref<GameObject>> skinsUnlocked;
    std::vector<Ref<GameObject>> skinsBlocked;
    std::vector<SkinInformation> skinPrefab;
    std::vector<Ref<GameObject>> coinSkin;

    static constexpr float kPurchaseWait = 0.35f;
    static constexpr const char* kEquipKey = "store.equip";
    static constexpr const char* kEquippedKey = "store.equipped";

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnDeactivated() override;

    void ButtonNext();
    void ButtonPrevious();
    void ButtonBuy();
    // Wears the skin shown, if it is owned.
    void ButtonEquip();
    void UpdateUI();

  private:
    void UpdateText();
    void UpdateCoin();
    void ButtonBuyOpacity(float opacity);
    void ButtonEquipOpacity(float opacity);
    void ShowButtons(bool owned);
    void Browse(int step);
    void ShowPictures(int skin, bool unlocked, bool blocked);
    bool CanBuy(const SkinInformation& skin) const;
    SkinInformation* Shown();
    Sequence Purchase(int bought);
    void CompletePurchase();
    SequenceHandle purchase_;
    int pending_ = -1;  // the skin a purchase heard is for, until it is made
};

}  // namespace vb
