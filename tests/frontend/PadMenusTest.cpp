// The main menu on PC worked by a game controller alone: the d-pad moves
// between buttons, A presses, B goes back where the menu has a way back.
#include <gtest/gtest.h>

#include "FrontEndWorld.hpp"
#include "PadHands.hpp"
#include "frontend/StoreController.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Toggle.hpp"

namespace vb::test {
namespace {

class PadMenu : public FrontEnd {
  protected:
    void Open(int coins = 0) {
        Start("Menu", false, [coins](SaveData& s) { s.numberOfCoins = coins; });
        pad = std::make_unique<PadHands>(world->w);
    }
    // Presses a button by pad and lets its wait run out.
    void Press(const std::string& path) {
        ASSERT_TRUE(pad->Press(Find(path))) << "the d-pad never reached " << path;
        Seconds(0.6);
    }
    std::unique_ptr<PadHands> pad;
};

TEST_F(PadMenu, EveryPanelOpensAndClosesByTheDpadAndA) {
    Open();
    const struct {
        const char* button;
        const char* panel;
        const char* close;
    } panels[] = {
        {"Canvas/MenuPanel/Settings", "Canvas/SettingsPanel", "Canvas/SettingsPanel/Box/Close"},
        {"Canvas/MenuPanel/Store", "Canvas/StorePanel", "Canvas/StorePanel/Box/Close"},
        {"Canvas/MenuPanel/Tutorial", "Canvas/TutorialPanel", "Canvas/TutorialPanel/Box/Close"},
        {"Canvas/MenuPanel/Credits", "Canvas/CreditsPanel", "Canvas/CreditsPanel/Close"},
        {"Canvas/MenuPanel/NewGame", "Canvas/NewGamePanel", "Canvas/NewGamePanel/Box/No"},
        {"Canvas/MenuPanel/Quit", "Canvas/QuitPanel", "Canvas/QuitPanel/Box/No"},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.button);
        Press(p.button);
        EXPECT_TRUE(Shown(p.panel));
        Press(p.close);
        EXPECT_FALSE(Shown(p.panel));
    }
    EXPECT_EQ(Scenes::ActiveName(), "Menu");
    EXPECT_FALSE(world->w.engine.QuitRequested());

    // B, as Escape, asks whether to quit, and asks no more at a second B.
    pad->Tap(PadButton::B);
    EXPECT_TRUE(Shown("Canvas/QuitPanel"));
    pad->Tap(PadButton::B);
    EXPECT_FALSE(Shown("Canvas/QuitPanel"));
}

TEST_F(PadMenu, TheStoreIsBrowsedAndASkinBoughtByPad) {
    Open(30);
    Press("Canvas/MenuPanel/Store");
    StoreController& store = Get<StoreController>("Canvas/StorePanel");
    ASSERT_EQ(store.selectedSkin, 0);
    Press("Canvas/StorePanel/Box/Next");
    EXPECT_EQ(store.selectedSkin, 1);
    Press("Canvas/StorePanel/Box/Buy");
    EXPECT_TRUE(store.skinPrefab[1].isUnlocked);
    EXPECT_EQ(Save().numberOfCoins, 5);
    EXPECT_EQ(Save().selectedSkin, 1);
    Press("Canvas/StorePanel/Box/Close");
    EXPECT_FALSE(Shown("Canvas/StorePanel"));
}

TEST_F(PadMenu, TheSettingsSwitchesAndTheLanguageListAreWorkedByPad) {
    Open();
    Press("Canvas/MenuPanel/Settings");
    const bool vibration = Save().vibrationEnabled;
    Press("Canvas/SettingsPanel/Box/VibrationToggle");
    EXPECT_EQ(Get<Toggle>("Canvas/SettingsPanel/Box/VibrationToggle").IsOn(), !vibration);
    EXPECT_EQ(Save().vibrationEnabled, !vibration);

    // The list opens with A, takes the d-pad while open and chooses with A.
    // Near the screen's foot it opens over its box: the next language is up.
    Press("Canvas/SettingsPanel/Box/Language");
    Dropdown& list = Get<Dropdown>("Canvas/SettingsPanel/Box/Language");
    ASSERT_TRUE(list.IsExpanded());
    pad->Tap(PadButton::DpadUp);
    pad->Tap(PadButton::A);
    Step(2);
    EXPECT_FALSE(list.IsExpanded());
    EXPECT_EQ(list.Value(), 1);
    EXPECT_EQ(Localization::Get().SelectedIndex(), 1);
    EXPECT_EQ(Save().id_local, LanguageChange::PT);
}

}  // namespace
}  // namespace vb::test
