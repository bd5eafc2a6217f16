#include <gtest/gtest.h>

#include "FrontEndWorld.hpp"
#include "frontend/StoreController.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace vb::test {
namespace {

// The store of the menu as the scene fills it: skin 0 free, skins 1 to 3 at 25, 50 and 80.
class Store : public FrontEnd {
  protected:
    // The save is prepared before the scene wakes, and 0.5 s outlasts the store button's 0.45 s
    // wait. Each call builds a new world, so a pointer kept from an earlier Open must not be used
    // again.
    template <class F>
    void Open(F&& prepare) {
        Start("Menu", false, prepare);
        Controller().ButtonStore();
        Seconds(0.5);
        store = &Get<StoreController>("Canvas/StorePanel");
    }
    void Open(int coins) {
        Open([coins](SaveData& s) { s.numberOfCoins = coins; });
    }
    // Browses with next until `skin` shows.
    void BrowseTo(int skin) {
        while (store->selectedSkin != skin) store->ButtonNext();
    }
    bool Buyable() { return store->buttonBuy->IsInteractable(); }
    bool Picture(const char* kind, int skin) {
        return Shown("Canvas/StorePanel/Box/Portrait/" + std::string(kind) + std::to_string(skin));
    }

    StoreController* store = nullptr;
};

TEST_F(Store, TheBuyButtonNeedsCoinsEnoughAndASkinFromOneToThree) {
    struct Case {
        int coins, skin;
        bool buyable;
    };
    // The prices are met exactly or missed by one: 24 is short of 25 and 49 short of 50, while 25
    // and 80 are just enough. Skin 0 stays off sale even with 1000 coins.
    for (const Case c : {Case{24, 1, false}, Case{25, 1, true}, Case{49, 2, false},
                         Case{80, 3, true}, Case{1000, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, skin " + std::to_string(c.skin));
        Open(c.coins);
        BrowseTo(c.skin);
        EXPECT_EQ(Buyable(), c.buyable);
        const float opacity = c.buyable ? store->transparencyRemoved : store->appliedTransparency;
        EXPECT_FLOAT_EQ(store->buttonBuy->image()->color.a, opacity);
        // The label is compared with the opacity rounded to a 255th, so 0.5 would become 128/255,
        // about 0.502. The button's image is compared with the unrounded value.
        EXPECT_NEAR(store->buyText->color.a, std::round(opacity * 255) / 255, 1e-6);
    }
}

TEST_F(Store, ASkinOfItsOwnNumberZeroOrAboveThreeCanNeverBeBought) {
    Start("Menu", false, [](SaveData& s) { s.numberOfCoins = 1000; });
    auto& controller = Get<StoreController>("Canvas/StorePanel");
    // A store whose first skin has a price: locked, and still not for sale.
    controller.skinPrefab[0].price = 10;
    // No unlock is saved under this name. Price and name have to be set before ButtonStore, since
    // opening the store is what settles whether the skin is locked.
    controller.skinPrefab[0].name = "Priced";
    Controller().ButtonStore();
    Seconds(0.5);
    store = &controller;
    EXPECT_FALSE(store->skinPrefab[0].isUnlocked);
    EXPECT_FALSE(Buyable());
    EXPECT_FALSE(store->buttonEquip->IsInteractable());
    EXPECT_TRUE(Picture("Blocked", 0));
    EXPECT_FALSE(Picture("Unlocked", 0));
}

TEST_F(Store, BuyingPaysTheKeepsAndEquipsTheSkinAlsoAfterARestart) {
    Open(30);
    BrowseTo(1);
    EXPECT_EQ(Save().selectedSkin, 0) << "browsing past a locked skin keeps the one worn";
    const std::size_t sounds = SoundCount();
    store->ButtonBuy();
    store->ButtonBuy();  // a second press during the wait buys nothing more
    Seconds(0.3);
    EXPECT_EQ(Save().numberOfCoins, 30);
    Seconds(0.1);
    EXPECT_EQ(SoundsSince(sounds), std::vector<std::string>{"fx/16"});
    // 30 coins less the price of 25. Two presses gave one sound and one payment, somewhere between
    // 0.3 and 0.4 s after the first.
    EXPECT_EQ(store->coins, 5);
    EXPECT_TRUE(store->skinPrefab[1].isUnlocked);
    EXPECT_TRUE(Picture("Unlocked", 1));
    EXPECT_FALSE(Picture("Blocked", 1));
    EXPECT_FALSE(Buyable());
    EXPECT_TRUE(store->buttonEquip->IsInteractable());
    EXPECT_TRUE(store->unlockedText->gameObject().ActiveSelf());
    EXPECT_FALSE(store->priceText->gameObject().ActiveSelf());

    const SaveData saved = SaveSystem::Load();
    EXPECT_EQ(saved.numberOfCoins, 5);
    EXPECT_EQ(saved.selectedSkin, 1);
    EXPECT_TRUE(saved.GetSkinUnlocked("Viper"));

    // Another visit of the menu: the bought skin shows unlocked and worn.
    Controller().ButtonXStore();
    Seconds(0.6);
    Open([](SaveData& s) {
        s.numberOfCoins = 5;
        s.selectedSkin = 1;
        s.UnlockedSkins.Set("Viper", true);
    });
    EXPECT_EQ(store->selectedSkin, 1);
    EXPECT_TRUE(store->skinPrefab[1].isUnlocked);
    EXPECT_EQ(store->nameText->text, "Viper");
}

// The store's X pressed first, then Buy inside the X's wait: the panel goes
// before the purchase's own wait is over. A purchase the player heard is made.
TEST_F(Store, APurchaseHeardAsThePanelClosesIsMadeAndKept) {
    for (const double buyAfter : {0.05, 0.3, 0.45}) {
        SCOPED_TRACE("Buy " + std::to_string(buyAfter) + " s after X");
        Open(30);
        BrowseTo(1);
        const std::size_t sounds = SoundCount();
        Controller().ButtonXStore();
        Seconds(buyAfter);
        store->ButtonBuy();
        Seconds(1.0);
        ASSERT_FALSE(Shown("Canvas/StorePanel"));
        const std::vector<std::string> heard = SoundsSince(sounds);
        ASSERT_NE(std::find(heard.begin(), heard.end(), "fx/16"), heard.end());
        const SaveData saved = SaveSystem::Load();
        EXPECT_TRUE(saved.GetSkinUnlocked("Viper"));
        EXPECT_EQ(saved.numberOfCoins, 5);
        EXPECT_EQ(saved.selectedSkin, 1);
        // Opened again, the store shows it bought and worn.
        Controller().ButtonStore();
        Seconds(0.5);
        EXPECT_EQ(store->coins, 5);
        EXPECT_TRUE(store->skinPrefab[1].isUnlocked);
        EXPECT_EQ(store->selectedSkin, 1);
    }
}

TEST_F(Store, BrowsingWrapsBothWaysAndEquipsOnlyUnlockedSkins) {
    Open([](SaveData& s) { s.UnlockedSkins.Set("Tank", true); });
    const std::size_t sounds = SoundCount();
    store->ButtonPrevious();
    EXPECT_EQ(store->selectedSkin, 3);
    EXPECT_EQ(SoundsSince(sounds), std::vector<std::string>{"fx/15"});
    EXPECT_EQ(Save().selectedSkin, 3) << "a bought skin is worn as soon as it shows";
    EXPECT_EQ(SaveSystem::Load().selectedSkin, 3) << "and the save file says so";
    EXPECT_EQ(store->nameText->text, "Tank");
    EXPECT_EQ(store->munitionText->text, "6");
    EXPECT_EQ(store->rateFireText->text, "0.75");
    store->ButtonNext();
    EXPECT_EQ(store->selectedSkin, 0);
    EXPECT_EQ(Save().selectedSkin, 0);
    store->ButtonNext();
    EXPECT_EQ(store->selectedSkin, 1);
    EXPECT_EQ(Save().selectedSkin, 0);
    EXPECT_EQ(SaveSystem::Load().selectedSkin, 0);
    // Only the shown skin has a picture up.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Picture("Blocked", i), i == 1) << i;
        EXPECT_FALSE(Picture("Unlocked", i)) << i;
    }
}

TEST_F(Store, OneButtonShowsAtATimeAndSaysWhatIsSo) {
    Open([](SaveData& s) {
        s.numberOfCoins = 10;
        s.UnlockedSkins.Set("Tank", true);
    });
    const auto buyShown = [&] { return store->buttonBuy->gameObject().ActiveSelf(); };
    const auto equipShown = [&] { return store->buttonEquip->gameObject().ActiveSelf(); };
    // Worn: only the equip button, saying so.
    EXPECT_FALSE(buyShown());
    EXPECT_TRUE(equipShown());
    EXPECT_EQ(store->equipText->text, "Equipped");

    // Not bought: only the buy button, with its lock and the price above it,
    // dimmed while the coins fall short.
    store->ButtonNext();
    EXPECT_TRUE(buyShown());
    EXPECT_FALSE(equipShown());
    EXPECT_EQ(store->buyText->text, "Buy");
    EXPECT_TRUE(Shown("Canvas/StorePanel/Box/Buy/Lock"));
    EXPECT_TRUE(store->priceText->gameObject().ActiveSelf());
    EXPECT_EQ(store->priceText->text, "25");
    EXPECT_FALSE(Buyable());

    // Owned but another one worn: Equip, and pressing it wears it.
    BrowseTo(3);
    Save().selectedSkin = 0;
    store->UpdateUI();
    EXPECT_TRUE(equipShown());
    EXPECT_FALSE(buyShown());
    EXPECT_EQ(store->equipText->text, "Equip");
    store->ButtonEquip();
    EXPECT_EQ(Save().selectedSkin, 3);
    EXPECT_EQ(SaveSystem::Load().selectedSkin, 3);
    EXPECT_EQ(store->equipText->text, "Equipped");
}

// An edited save may name a skin the store does not have: skin 0 shows, and browsing goes round
// the skins there are.
TEST_F(Store, ASavedSkinTheStoreDoesNotHaveShowsSkinZero) {
    for (const int saved : {2147483647, 4}) {
        SCOPED_TRACE(saved);
        Open([saved](SaveData& s) { s.selectedSkin = saved; });
        EXPECT_EQ(store->selectedSkin, 0);
        EXPECT_EQ(store->nameText->text, store->skinPrefab[0].name);
        store->ButtonNext();
        EXPECT_EQ(store->selectedSkin, 1);
        store->ButtonPrevious();
        store->ButtonPrevious();
        EXPECT_EQ(store->selectedSkin, 3);
    }
}

TEST_F(Store, TheSecondCoinIconShowsWhileTheWalletIsEmpty) {
    // Exactly the price of skin 1, so that buying it empties the wallet.
    Open(25);
    Step();
    EXPECT_TRUE(Shown("Canvas/StorePanel/Box/CoinIcon"));
    EXPECT_FALSE(Shown("Canvas/StorePanel/Box/NoCoinIcon"));
    BrowseTo(1);
    store->ButtonBuy();
    Seconds(0.5);
    EXPECT_EQ(store->coinText->text, "0");
    EXPECT_FALSE(Shown("Canvas/StorePanel/Box/CoinIcon"));
    EXPECT_TRUE(Shown("Canvas/StorePanel/Box/NoCoinIcon"));
}

// What the player sees in the bank entry after a visit to the store.
TEST_F(Store, TheSkinBoughtAndWornIsTheOneTheLevelSpawns) {
    Open(60);
    BrowseTo(2);
    // Buying also equips, so ButtonEquip is not needed. The skin then has to last through two
    // scene changes, menu to cutscene to level, where number 2 gives the sprite player_2.
    store->ButtonBuy();
    Seconds(0.5);
    Controller().ButtonPlay();
    Seconds(0.5);
    Step();
    ASSERT_EQ(Scenes::ActiveName(), "CutsceneInitial");
    Get<Button>("Canvas/Skip").Press();
    Step(2);
    ASSERT_EQ(Scenes::ActiveName(), "BankEntry_PC");
    GameObject* player = FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetComponent<SpriteRenderer>()->sprite, "player_2");
}

}  // namespace
}  // namespace vb::test
