/*
 * Drives the main menu scene through its controller, buttons, sliders and keys, then checks
 * panels, sounds, the save in memory and the save file. Each fixture test calls Start, which
 * builds a new world, lets a callback edit the save and only then loads the scene. Menu operations
 * answer with a click at once and act after a wait on the game clock, so tests step just short of
 * that wait, check that nothing has changed, and step past it. Save() is the live save and
 * SaveSystem::Load() reads the file; tests of lasting changes look at the file as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FrontEndWorld.hpp"
#include "frontend/LocalSelector.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

namespace vb::test {
namespace {

using MainMenu = FrontEnd;

// Names under "Canvas/". The button test below sets and checks each of these for each button, so a
// panel left out of this list would go unwatched there.
const std::vector<std::string> kPanels = {"MenuPanel",   "QuitPanel",    "SettingsPanel",
                                          "StorePanel",  "CreditsPanel", "TutorialPanel",
                                          "NewGamePanel"};

// Bindings name their component and operation as text, so a renamed operation would still compile;
// this walks the scene and looks up each one.
TEST_F(MainMenu, EveryButtonOfTheSceneReachesAnOperationThatExists) {
    Start("Menu");
    int buttons = 0;
    for (const auto& object : world->w.engine.ActiveScene().Objects()) {
        GameObject& o = *object;
        const Button* button = o.GetComponent<Button>();
        if (!button) continue;
        ++buttons;
        for (const OperationBinding& b : button->onClick) {
            // ASSERT, because the target is dereferenced next; the check after the lookup is an
            // EXPECT, so one broken binding does not hide the others.
            ASSERT_TRUE(b.target) << o.Path();
            GameObject& target = *b.target;
            bool found = false;
            for (Component* c : target.GetComponents<Component>())
                if (c->TypeName() == b.component) {
                    const auto ops = OperationNames(*c);
                    found = std::find(ops.begin(), ops.end(), b.operation) != ops.end();
                }
            EXPECT_TRUE(found) << o.Path() << " -> " << b.component << "." << b.operation;
        }
    }
    // Without a lower limit, a scene with no buttons would pass, the loop having checked nothing.
    EXPECT_GE(buttons, 15);
}

// What one operation should do: clickEffect n stands for the clip "fx/n", wait is in game seconds,
// and a panel in neither list must stay as it was.
struct ButtonCase {
    const char* operation;
    int clickEffect;
    float wait;
    std::vector<std::string> shows, hides;
};

// Each button's click is heard at once; its panels change only once its wait is over.
TEST_F(MainMenu, EveryButtonClicksAtOnceAndActsAfterItsWait) {
    const std::vector<ButtonCase> cases = {
        {"ButtonNewGame",
         7,
         0.45f,
         {"NewGamePanel"},
         {"TutorialPanel", "CreditsPanel", "SettingsPanel", "StorePanel", "QuitPanel"}},
        {"ButtonNoNewGame", 7, 0.45f, {}, {"NewGamePanel"}},
        {"ButtonTutorial",
         7,
         0.45f,
         {"TutorialPanel"},
         {"MenuPanel", "CreditsPanel", "SettingsPanel", "StorePanel", "QuitPanel", "NewGamePanel"}},
        {"ButtonXTutorial", 7, 0.45f, {"MenuPanel"}, {"TutorialPanel"}},
        {"ButtonSettings",
         8,
         0.45f,
         {"SettingsPanel", "MenuPanel"},
         {"TutorialPanel", "StorePanel", "CreditsPanel", "QuitPanel", "NewGamePanel"}},
        {"ButtonStore",
         7,
         0.45f,
         {"StorePanel", "MenuPanel"},
         {"SettingsPanel", "CreditsPanel", "TutorialPanel", "QuitPanel", "NewGamePanel"}},
        {"ButtonXStore", 7, 0.5f, {}, {"StorePanel"}},
        {"ButtonQuit",
         7,
         0.45f,
         {"QuitPanel", "MenuPanel"},
         {"SettingsPanel", "CreditsPanel", "StorePanel", "TutorialPanel", "NewGamePanel"}},
        {"ButtonNo", 7, 0.45f, {}, {"QuitPanel"}},
        {"ButtonXSettings", 7, 0.45f, {}, {"SettingsPanel"}},
        {"ButtonCredits",
         7,
         0.45f,
         {"CreditsPanel"},
         {"MenuPanel", "SettingsPanel", "TutorialPanel", "StorePanel", "QuitPanel",
          "NewGamePanel"}},
        {"ButtonXCredits", 7, 0.5f, {"MenuPanel"}, {"CreditsPanel"}},
    };
    // One scene serves all the cases, so each case first sets the panels itself and owes nothing
    // to the one before.
    Start("Menu");
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // Every panel the button hides starts shown, every one it shows starts hidden, and
        // the rest stay as they are: shown.
        std::map<std::string, bool> before;
        // Starting each panel opposite to what the button should do makes a button that does
        // nothing fail. For ButtonXTutorial, MenuPanel starts hidden and the other six shown.
        for (const std::string& p : kPanels) {
            const bool shows = std::find(c.shows.begin(), c.shows.end(), p) != c.shows.end();
            Find("Canvas/" + p).SetActive(!shows);
            before[p] = !shows;
        }
        // Taken before the call, so that SoundsSince returns only what this button started.
        const std::size_t sounds = SoundCount();
        // Called by name, as a button's binding does it, and it fails if the controller has no
        // such operation.
        ASSERT_TRUE(CallOperation(Controller(), c.operation));
        Step();
        const std::vector<std::string> heard = SoundsSince(sounds);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), "fx/" + std::to_string(c.clickEffect));
        EXPECT_EQ(Get<AudioSource>("Sounds/ButtonSound").clip.name,
                  "fx/" + std::to_string(c.clickEffect));

        // For a wait of 0.45 this stops at 0.40 plus the frame already stepped, so the margin of
        // 0.05 has to be longer than one frame. The 0.1 after the check then carries the clock
        // past the wait.
        Seconds(c.wait - 0.05);
        for (const std::string& p : kPanels) EXPECT_EQ(Shown("Canvas/" + p), before[p]) << p;
        Seconds(0.1);
        // Works out the end state from the start state. For ButtonXTutorial, MenuPanel turns
        // shown, TutorialPanel turns hidden and the other five are still shown.
        for (const std::string& p : kPanels) {
            bool expected = before[p];
            if (std::find(c.shows.begin(), c.shows.end(), p) != c.shows.end()) expected = true;
            if (std::find(c.hides.begin(), c.hides.end(), p) != c.hides.end()) expected = false;
            EXPECT_EQ(Shown("Canvas/" + p), expected) << p;
        }
    }
}

TEST_F(MainMenu, TheCreditsPlayTheirOwnMusicAndGiveTheMenuBackWhenTheirTextEnds) {
    Start("Menu");
    // The same source plays both pieces, so its clip tells which one is on.
    AudioSource& music = *Audio()._audioSourceMusic;
    EXPECT_EQ(music.clip.name, "music/0");
    EXPECT_TRUE(music.IsPlaying());
    Controller().ButtonCredits();
    Seconds(0.5);
    EXPECT_EQ(music.clip.name, "music/3");
    EXPECT_TRUE(Shown("Canvas/CreditsPanel"));
    EXPECT_FALSE(Shown("Canvas/MenuPanel"));
    // The roll runs its length and hands back by itself.
    Seconds(32.1);
    // No close button was pressed: about 32.6 seconds after the credits were asked for, the panel
    // has gone by itself and the menu's music is back.
    EXPECT_FALSE(Shown("Canvas/CreditsPanel"));
    EXPECT_TRUE(Shown("Canvas/MenuPanel"));
    EXPECT_EQ(music.clip.name, "music/0");
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(MainMenu, ButtonWaitsRunOnTheGameClock) {
    Start("Menu");
    // The frames still run during the two seconds below, but game time stands still, so the 0.45
    // wait does not get any shorter.
    Time::SetTimeScale(0.0f);
    Controller().ButtonSettings();
    Seconds(2.0);
    EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
    // Once time runs again the whole wait is still ahead, and 0.5 seconds cover it.
    Time::SetTimeScale(1.0f);
    Seconds(0.5);
    EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
}

TEST_F(MainMenu, YesQuitsTheGameAfterItsWait) {
    Start("Menu");
    Controller().ButtonYes();
    // 0.4 seconds is short of the wait and the further 0.1 goes past it. Quitting is only a
    // request to the engine, so the test can go on and read it.
    Seconds(0.4);
    EXPECT_FALSE(world->w.engine.QuitRequested());
    Seconds(0.1);
    EXPECT_TRUE(world->w.engine.QuitRequested());
}

TEST_F(MainMenu, EscapeOpensAndClosesTheQuitPanelOnPcOnly) {
    Start("Menu");
    Click(Key::Escape);
    EXPECT_TRUE(Shown("Canvas/QuitPanel"));
    Click(Key::Escape);
    EXPECT_FALSE(Shown("Canvas/QuitPanel"));
    Click(Key::Escape);
    // Closes by the button what Escape opened. isOpenQuit has to follow the panel here too, so
    // that the next Escape opens it again instead of taking it for open.
    Controller().ButtonNo();
    Seconds(0.5);
    EXPECT_FALSE(Shown("Canvas/QuitPanel"));
    EXPECT_FALSE(Controller().isOpenQuit);
    Click(Key::Escape);  // opens again after No
    EXPECT_TRUE(Shown("Canvas/QuitPanel"));

    // Start replaces the whole world, so the panel left open above does not carry over to the
    // mobile build.
    Start("Menu", true);
    Click(Key::Escape);
    EXPECT_FALSE(Shown("Canvas/QuitPanel"));
}

TEST_F(MainMenu, ASliderAtZeroCrossesItsSymbolOutInTheSameFrame) {
    Start("Menu");
    Controller().ButtonSettings();
    Seconds(0.5);
    const std::string box = "Canvas/SettingsPanel/Box/";
    // The row's name begins three objects, such as FxSlider, FxOff and FxOn.
    for (const std::string row : {"Fx", "Music"}) {
        SCOPED_TRACE(row);
        Get<Slider>(box + row + "Slider").SetValue(0.0f);
        Step();
        EXPECT_TRUE(Shown(box + row + "Off"));
        EXPECT_FALSE(Shown(box + row + "On"));
        // Just above zero already counts as on, so the symbol must not round small volumes down.
        Get<Slider>(box + row + "Slider").SetValue(0.01f);
        Step();
        EXPECT_FALSE(Shown(box + row + "Off"));
        EXPECT_TRUE(Shown(box + row + "On"));
    }
}

TEST_F(MainMenu, TheMusicSliderMovesTheMusicAtOnceAndOnlySaveConfigStoresIt) {
    Start("Menu");
    Controller().ButtonSettings();
    Seconds(0.5);
    Get<Slider>("Canvas/SettingsPanel/Box/MusicSlider").SetValue(0.25f);
    // No frame is stepped after SetValue: the volume changes within the call. The save still holds
    // its default of 1 until the panel is closed.
    EXPECT_FLOAT_EQ(Audio()._audioSourceMusic->volume, 0.25f);
    EXPECT_FLOAT_EQ(Save().musicVolume, 1.0f);
    Get<Slider>("Canvas/SettingsPanel/Box/FxSlider").SetValue(0.5f);
    // The close button stores both.
    Get<Button>("Canvas/SettingsPanel/Box/Close").Press();
    EXPECT_FLOAT_EQ(Save().musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(Save().sfxVolume, 0.5f);
}

TEST_F(MainMenu, TheTutorialShowsThePageOfThePlatform) {
    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "PC");
        Start("Menu", mobile);
        Controller().ButtonTutorial();
        Seconds(0.5);
        // Both pages are looked up on both builds, and Find throws for a missing path, so the
        // scene must hold the two of them and hide the wrong one.
        EXPECT_EQ(Shown("Canvas/TutorialPanel/Box/TutorialWindows"), !mobile);
        EXPECT_EQ(Shown("Canvas/TutorialPanel/Box/TutorialAndroid"), mobile);
    }
}

TEST_F(MainMenu, AReturnFromALevelShowsOneInterstitialOnMobileAndNothingOnPc) {
    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "PC");
        // Runs before the scene loads, so the menu finds the request when it wakes. It is written
        // to the file as well, because the last check reads the file.
        Start("Menu", mobile, [](SaveData& s) {
            s.showInterstitialAd = true;
            SaveSystem::Save();  // as the level's Quit left it
        });
        Step(2);
        EXPECT_EQ(ads->loads, mobile ? 1 : 0);
        EXPECT_EQ(ads->shows, mobile ? 1 : 0);
        // Showing the ad uses the request up; on PC nothing is shown and the request stays set.
        EXPECT_EQ(Save().showInterstitialAd, !mobile);
        EXPECT_EQ(SaveSystem::Load().showInterstitialAd, !mobile)
            << "the request is used up in the file too, not only in memory";
    }
}

// --- New game and play ---

TEST_F(MainMenu, ANewGameResetsTheProgressAndKeepsSettingsWalletAndSkins) {
    // Every field away from its default, as a long game leaves it.
    const auto played = [](SaveData& s) {
        // Flips each bool whatever its default is, so a kept field and a reset one can be told
        // apart. The other types have no such general opposite and are set by hand below.
        for (const SaveData::Field& field : SaveData::Fields())
            std::visit(
                [&s](auto member) {
                    using T = std::remove_cvref_t<decltype(s.*member)>;
                    // The visitor is compiled for each member type in turn, and `if constexpr`
                    // drops the line for those that are not bool.
                    if constexpr (std::is_same_v<T, bool>) s.*member = !(s.*member);
                },
                field.member);
        s.musicVolume = 0.3f;
        s.sfxVolume = 0.7f;
        s.id_local = LanguageChange::RU;
        s.selectedSkin = 2;
        s.UnlockedSkins.Set("Ghost", true);
        s.dereDeviScene = 7;
        s.lastChackPointPos = {12.5f, -3.0f};
        s.numberOfCoins = 321;
    };
    Start("Menu", false, played);
    // A copy of the played save, used twice: to show that nothing moves during the wait, and as
    // the expected value of the kept fields.
    SaveData before = Save();
    Controller().ButtonYesNewGame();
    Seconds(0.4);
    EXPECT_EQ(Save(), before) << "nothing changes before the wait is over";
    Seconds(0.1);
    // The wait is over at 0.5 seconds, but the scene is only asked for and not yet loaded, so the
    // request is what gets checked.
    EXPECT_EQ(*world->w.engine.PendingScene(), "CutsceneInitial");
    EXPECT_FALSE(Audio()._audioSourceMusic->IsPlaying());

    // Read back from the file, as the next start would.
    const SaveData saved = SaveSystem::Load();
    const SaveData fresh;
    // These fields outlive a new game; the rest must equal a default SaveData. A field added to
    // SaveData is therefore expected to be reset unless it is named here.
    const std::set<std::string_view> kept = {
        "musicVolume",   "sfxVolume",        "id_local",          "postEnabled",
        "togglePost",    "vibrationEnabled", "toggleVibration",   "selectedSkin",
        "UnlockedSkins", "numberOfCoins",    "showInterstitialAd"};
    for (const SaveData::Field& field : SaveData::Fields())
        std::visit(
            [&](auto member) {
                SCOPED_TRACE(std::string(field.name));
                const auto& expected = kept.contains(field.name) ? before.*member : fresh.*member;
                EXPECT_TRUE(saved.*member == expected);
            },
            field.member);
    // These doors are open in a default save, and `played` had flipped them shut, so true here
    // means they were really reset.
    EXPECT_TRUE(saved.arena1DoorOpened && saved.arena4DoorOpened);
    // The scene goes from 7 back to 1, while the 321 coins stay.
    EXPECT_EQ(saved.dereDeviScene, 1);
    EXPECT_EQ(saved.numberOfCoins, 321);
}

TEST_F(MainMenu, PlayKeepsTheProgressAndGoesThroughTheOpeningVideo) {
    Start("Menu", false, [](SaveData& s) {
        s.dereDeviScene = 3;
        s.getKey = true;
    });
    Controller().ButtonPlay();
    Step();
    EXPECT_EQ(Get<AudioSource>("Sounds/ButtonSound").clip.name, "fx/9");
    // The wait ends with the scene merely pending, so one more frame is stepped to let it load.
    Seconds(0.5);
    Step();
    EXPECT_EQ(Scenes::ActiveName(), "CutsceneInitial");
    EXPECT_EQ(Save().dereDeviScene, 3);
    EXPECT_TRUE(Save().getKey);
}

// --- Settings ---

TEST_F(MainMenu, ChangingTheLanguageChangesEveryShownLabelAtOnceAndIsSaved) {
    Start("Menu");
    Controller().ButtonSettings();
    Seconds(0.5);
    Get<Dropdown>("Canvas/SettingsPanel/Box/Language").SetValue(6);
    Step();
    Localization& l10n = Localization::Get();
    // Has to hold before the labels are read, since they are compared with the table at this same
    // index.
    ASSERT_EQ(l10n.SelectedIndex(), 6);
    EXPECT_EQ(Save().id_local, LanguageChange::RU);
    EXPECT_EQ(SaveSystem::Load().id_local, LanguageChange::RU);
    const auto& russian = l10n.Table(l10n.AvailableLocales()[6]);
    int labels = 0;
    for (Text* text : FindObjectsOfType<Text>()) {
        // Labels without a key hold text that is not translated, and hidden ones are outside what
        // this test promises.
        if (text->localisationKey.empty() || !text->gameObject().ActiveInHierarchy()) continue;
        ++labels;
        // `at` throws on a key the table lacks, so a missing translation fails the test too.
        EXPECT_EQ(text->text, russian.at(text->localisationKey).get<std::string>())
            << text->gameObject().Path();
    }
    // Keeps the loop from passing by finding no labels to compare.
    EXPECT_GE(labels, 10);
}

TEST_F(MainMenu, ALanguageNumberWithNoLanguageChangesNothing) {
    Start("Menu");
    // Starts after the menu is up, so a warning from the start is not counted with the one
    // expected below.
    const CapturedLog log;
    Controller().ButtonSettings();
    Seconds(0.5);
    // Calls the selector directly, since the number 9 is to reach it without passing through the
    // list. The save and the selected language must both stay as they were.
    Get<LocalSelector>("Canvas/SettingsPanel/Box/Language").ChangeLanguage(9);
    Step();
    EXPECT_EQ(Save().id_local, LanguageChange::EN);
    EXPECT_EQ(Localization::Get().SelectedIndex(), 0);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

TEST(LanguageChoice, AChoiceBeforeTheLocalisationIsReadyTakesEffectWhenItIs) {
    ServicesWorld world("language");
    auto& selector = world.w.Make("Language").AddComponent<LocalSelector>();
    // The case depends on this: no frame has run yet, so the choice has to be held back. The save
    // still says EN right after it, and the frames below let it through.
    ASSERT_FALSE(Localization::Get().IsReady());
    selector.ChangeLanguage(static_cast<int>(LanguageChange::FR));
    EXPECT_EQ(world.Save().id_local, LanguageChange::EN);
    world.w.Step(3);
    // Index 3 is FR, and the file must hold it as well.
    EXPECT_EQ(Localization::Get().SelectedIndex(), 3);
    EXPECT_EQ(SaveSystem::Load().id_local, LanguageChange::FR);
}

TEST_F(MainMenu, TheSettingsStickAcrossARestart) {
    Start("Menu");
    Controller().ButtonSettings();
    Seconds(0.5);
    const std::string box = "Canvas/SettingsPanel/Box/";
    Get<Slider>(box + "MusicSlider").SetValue(0.3f);
    Get<Slider>(box + "FxSlider").SetValue(0.6f);
    Get<Toggle>(box + "PostToggle").SetIsOn(false);
    Get<Toggle>(box + "VibrationToggle").SetIsOn(false);
    Get<Dropdown>(box + "Language").SetValue(1);
    Get<Button>(box + "Close").Press();
    Seconds(0.5);
    EXPECT_FALSE(Get<PostProcessing>("Main Camera").renderPostProcessing);

    // The next start reads the file that run left.
    std::ifstream in(world->saveDir / "save.bin", std::ios::binary);
    // Read into memory before Start is called again, because Start destroys the world whose folder
    // holds the file.
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    Start("Menu", false, [&](SaveData&) {
        // By now `world` is the new one. The stream is a temporary, closed at the end of the
        // statement, so the file is complete when Load reads it.
        std::ofstream(world->saveDir / "save.bin", std::ios::binary)
            .write(bytes.data(), bytes.size());
        // Brings the file into the live save before Start steps its two frames, in which the saved
        // language is selected.
        SaveSystem::Load();
    });
    // Language, label, post processing and music volume are checked before the settings panel is
    // opened, so they must have been applied by the start itself.
    EXPECT_EQ(Localization::Get().SelectedIndex(), 1);
    EXPECT_EQ(Get<Text>("Canvas/MenuPanel/Play/Label").text, "Jogar");
    EXPECT_FALSE(Get<PostProcessing>("Main Camera").renderPostProcessing);
    EXPECT_FLOAT_EQ(Audio()._audioSourceMusic->volume, 0.3f);
    Controller().ButtonSettings();
    Seconds(0.5);
    // The controls must show the stored values too; otherwise closing the panel would save
    // whatever they show over the player's choice.
    EXPECT_FLOAT_EQ(Get<Slider>(box + "MusicSlider").Value(), 0.3f);
    EXPECT_FLOAT_EQ(Get<Slider>(box + "FxSlider").Value(), 0.6f);
    EXPECT_FALSE(Get<Toggle>(box + "PostToggle").IsOn());
    EXPECT_FALSE(Get<Toggle>(box + "VibrationToggle").IsOn());
    EXPECT_EQ(Get<Dropdown>(box + "Language").Value(), 1);
    EXPECT_FALSE(Save().vibrationEnabled);
    EXPECT_FALSE(Save().postEnabled);
}

}  // namespace
}  // namespace vb::test
