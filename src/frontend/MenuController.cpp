/*
 * Runs the main menu: its panels, music, volume sliders and the way into the game. A button goes
 * through Press, which plays a click and, after a short wait, runs one private step that shows and
 * hides panels or loads a scene. Outside the buttons, OnAfterFrame brings the symbols, the
 * tutorial page and the post-processing into line with the sliders, the platform flags and the
 * save. Settings and progress live in the shared SaveData, which the opening cutscene reads next
 * to choose the floor.
 */
#include "frontend/MenuController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/GameManager.hpp"
#include "services/RunRecord.hpp"
#include "services/SaveSystem.hpp"
#include "services/SceneCatalogue.hpp"
#include "services/SoundSettings.hpp"

namespace vb {

VB_COMPONENT(MenuController);

namespace {
AudioManager& Audio() {
    return *GameManager::Instance()->AudioManager();
}

void LoadScene(std::string_view name) {
    GameManager::Instance()->SceneLoadManager()->LoadScene(std::string(name));
}
}  // namespace

void MenuController::Describe(Fields& f) {
    f("menuPanel", menuPanel)("quitPanel", quitPanel)("settingsPanel", settingsPanel)(
        "storePanel", storePanel)("creditsPanel", creditsPanel)("tutorialPanel", tutorialPanel)(
        "newGamePanel", newGamePanel)("postProcess", postProcess)(
        "_audioSourceButton", _audioSourceButton)("isPC", isPC)("isMobile", isMobile)(
        "_fxVolumeSlider", _fxVolumeSlider)("_musicVolumeSlider", _musicVolumeSlider)(
        "xSymbolMusic", xSymbolMusic)("symbolMusic", symbolMusic)("xSymbolFx", xSymbolFx)(
        "symbolFx", symbolFx)("tutorialWindows", tutorialWindows)(
        "tutorialAndroid", tutorialAndroid)("isOpenQuit", isOpenQuit);
    // Scenes bind to these methods by the names given here, so changing a string breaks the
    // buttons that use it.
    f.Operation("ButtonNewGame", &MenuController::ButtonNewGame)
        .Operation("ButtonYesNewGame", &MenuController::ButtonYesNewGame)
        .Operation("ButtonNoNewGame", &MenuController::ButtonNoNewGame)
        .Operation("ButtonPlay", &MenuController::ButtonPlay)
        .Operation("ButtonTutorial", &MenuController::ButtonTutorial)
        .Operation("ButtonXTutorial", &MenuController::ButtonXTutorial)
        .Operation("ButtonSettings", &MenuController::ButtonSettings)
        .Operation("ButtonStore", &MenuController::ButtonStore)
        .Operation("ButtonXStore", &MenuController::ButtonXStore)
        .Operation("ButtonQuit", &MenuController::ButtonQuit)
        .Operation("ButtonYes", &MenuController::ButtonYes)
        .Operation("ButtonNo", &MenuController::ButtonNo)
        .Operation("ButtonXSettings", &MenuController::ButtonXSettings)
        .Operation("ButtonCredits", &MenuController::ButtonCredits)
        .Operation("ButtonXCredits", &MenuController::ButtonXCredits)
        .Operation("SaveConfig", &MenuController::SaveConfig)
        .Operation("UpdatePostProcessing", &MenuController::UpdatePostProcessing);
}

void MenuController::OnCreate() {
    const ChangePlatformManager* platform = GameManager::Instance()->ChangePlatformManager();
    // The platform manager has the last word on both flags, whatever values they were described
    // with.
    isPC = platform->IsPC();
    isMobile = platform->IsMobile();
    _adsManagerMobie = FindObjectOfType<AdsManagerMobile>();
    // The music follows its slider at once; the saved volume waits for SaveConfig.
    if (_musicVolumeSlider)
        _musicVolumeSlider->AddListener([](float value) { Audio().UpdateMusicVolume(value); });
}

void MenuController::OnStart() {
    SaveData& save = SaveSystem::LocalData();
    if (_fxVolumeSlider) _fxVolumeSlider->SetValue(save.sfxVolume);
    if (_musicVolumeSlider) _musicVolumeSlider->SetValue(save.musicVolume);
    // Applied directly as well, so the saved volume holds even when no music slider is bound.
    Audio().UpdateMusicVolume(save.musicVolume);
    Audio().PlayBackgroundMusic(SceneCatalogue::kMusicMenu);
    if (save.showInterstitialAd && isMobile) {
        // Cleared and saved before the advert is requested, so a request that fails or a game
        // closed meanwhile does not bring it up again at the next start. CutsceneFinalController
        // sets it when the story ends on mobile.
        save.showInterstitialAd = false;
        SaveSystem::Save();
        if (_adsManagerMobie) {
            _adsManagerMobie->RequestInterstitial();
            _adsManagerMobie->ShowInterstitialAd(0.0f);
        }
    }
}

// These are set afresh each frame rather than on a change, so whatever alters a slider or the save
// need not tell the menu.
void MenuController::OnAfterFrame() {
    EscapeKey();
    ShowSoundSymbols();
    ShowTutorialPage();
    UpdatePostProcessing();
}

void MenuController::EscapeKey() {
    if (!isPC || !Input::GetButtonDown("UICancel")) return;
    isOpenQuit = !isOpenQuit;
    Show(quitPanel, isOpenQuit);
}

void MenuController::ShowSoundSymbols() {
    SoundSettings::ShowMuteSymbol(_fxVolumeSlider, symbolFx, xSymbolFx);
    SoundSettings::ShowMuteSymbol(_musicVolumeSlider, symbolMusic, xSymbolMusic);
}

// A PC wins if both flags are set; with neither set, both pages stay as they are.
void MenuController::ShowTutorialPage() {
    if (isPC) {
        Show(tutorialAndroid, false);
        Show(tutorialWindows, true);
    } else if (isMobile) {
        Show(tutorialWindows, false);
        Show(tutorialAndroid, true);
    }
}

void MenuController::UpdatePostProcessing() {
    if (postProcess) postProcess->renderPostProcessing = SaveSystem::LocalData().postEnabled;
}

void MenuController::SaveConfig() { SoundSettings::SaveVolumes(_musicVolumeSlider, _fxVolumeSlider); }

void MenuController::ResetProgress(SaveData& save) {
    // A fresh record holds exactly the values a new game starts from.
    SaveData fresh;
    // The old save must be read before the next line overwrites it: what KeepPlayersOwn carries
    // over comes from there.
    fresh.KeepPlayersOwn(save);
    save = std::move(fresh);
}

// --- Buttons ---

void MenuController::Press(Fx clickEffect, float wait, Step then) {
    // The wait and the click start together, so the sound is heard while the panels are still
    // unchanged.
    StartSequence(AfterWait(wait, then));
    PlayEffect(_audioSourceButton, clickEffect);
}

// The step is a pointer to one of this class's methods, called on this object when the wait ends.
// Both arguments are taken by value, so they last across the suspension.
Sequence MenuController::AfterWait(float wait, Step then) {
    co_await Wait::Seconds(wait);
    (this->*then)();
}

void MenuController::ButtonNewGame() {
    Press(Fx::Click, kButtonWait, &MenuController::OpenNewGame);
}
void MenuController::ButtonYesNewGame() {
    Press(Fx::Click, kButtonWait, &MenuController::StartNewGame);
}
void MenuController::ButtonNoNewGame() {
    Press(Fx::Click, kButtonWait, &MenuController::CloseNewGame);
}
void MenuController::ButtonPlay() {
    Press(Fx::PlayButton, kButtonWait, &MenuController::Continue);
}
void MenuController::ButtonTutorial() {
    Press(Fx::Click, kButtonWait, &MenuController::OpenTutorial);
}
void MenuController::ButtonXTutorial() {
    Press(Fx::Click, kButtonWait, &MenuController::CloseTutorial);
}
void MenuController::ButtonSettings() {
    Press(Fx::SettingsButton, kButtonWait, &MenuController::OpenSettings);
}
void MenuController::ButtonStore() {
    Press(Fx::Click, kButtonWait, &MenuController::OpenStore);
}
void MenuController::ButtonXStore() {
    // Closing the store and closing the credits use kCloseWait; the other buttons here use
    // kButtonWait.
    Press(Fx::Click, kCloseWait, &MenuController::CloseStore);
}
void MenuController::ButtonQuit() {
    Press(Fx::Click, kButtonWait, &MenuController::OpenQuit);
}
void MenuController::ButtonYes() {
    Press(Fx::Click, kButtonWait, &MenuController::QuitGame);
}
void MenuController::ButtonNo() {
    Press(Fx::Click, kButtonWait, &MenuController::CloseQuit);
}
void MenuController::ButtonXSettings() {
    Press(Fx::Click, kButtonWait, &MenuController::CloseSettings);
}
void MenuController::ButtonCredits() {
    Press(Fx::Click, kButtonWait, &MenuController::OpenCredits);
}
void MenuController::ButtonXCredits() {
    Press(Fx::Click, kCloseWait, &MenuController::CloseCredits);
}

// menuPanel is left untouched here, so CloseNewGame has only to hide the question again.
void MenuController::OpenNewGame() {
    Show(newGamePanel, true);
    for (auto* p : {&tutorialPanel, &creditsPanel, &settingsPanel, &storePanel, &quitPanel})
        Show(*p, false);
}

// The reset comes before the scene load because the opening cutscene takes its floor from the
// save: with the old progress code still there, a new game would begin on the old floor. Saving at
// once keeps the reset even if the player quits during the video.
void MenuController::StartNewGame() {
    Audio().StopBackgroundMusic();
    ResetProgress(SaveSystem::LocalData());
    SaveSystem::Save();
    RunRecord::Get().StartRun();
    LoadScene(SceneCatalogue::kCutsceneInitial);
}

void MenuController::CloseNewGame() {
    Show(newGamePanel, false);
}

// Goes through the same cutscene as a new game but leaves the save and the run record alone, so
// the video hands over to the floor last saved.
void MenuController::Continue() {
    Audio().StopBackgroundMusic();
    LoadScene(SceneCatalogue::kCutsceneInitial);
}

// The tutorial replaces the menu instead of lying over it, so CloseTutorial must show menuPanel
// again.
void MenuController::OpenTutorial() {
    Show(tutorialPanel, true);
    for (auto* p :
         {&menuPanel, &creditsPanel, &settingsPanel, &storePanel, &quitPanel, &newGamePanel})
        Show(*p, false);
}

void MenuController::CloseTutorial() {
    Show(tutorialPanel, false);
    Show(menuPanel, true);
}

// The menu stays shown along with the settings, which is why CloseSettings hides one panel and
// restores nothing. The store and quit panels work the same way.
void MenuController::OpenSettings() {
    Show(settingsPanel, true);
    Show(menuPanel, true);
    for (auto* p : {&tutorialPanel, &storePanel, &creditsPanel, &quitPanel, &newGamePanel})
        Show(*p, false);
}

void MenuController::OpenStore() {
    Show(storePanel, true);
    Show(menuPanel, true);
    for (auto* p : {&settingsPanel, &creditsPanel, &tutorialPanel, &quitPanel, &newGamePanel})
        Show(*p, false);
}

void MenuController::CloseStore() {
    Show(storePanel, false);
}

void MenuController::OpenQuit() {
    Show(quitPanel, true);
    Show(menuPanel, true);
    for (auto* p : {&settingsPanel, &creditsPanel, &storePanel, &tutorialPanel, &newGamePanel})
        Show(*p, false);
}

void MenuController::QuitGame() {
    Application::Quit();
}

void MenuController::CloseQuit() {
    Show(quitPanel, false);
    // Without this, a panel opened by Escape and closed by this button would leave the flag set,
    // and the next Escape would only turn it off and show nothing.
    isOpenQuit = false;
}

void MenuController::CloseSettings() {
    Show(settingsPanel, false);
}

// The credits change the music and hide the menu, so each way out has to undo both: CloseCredits
// for the button, CreditsTextsController::TextsAnimation when the text has run.
void MenuController::OpenCredits() {
    Audio().StopBackgroundMusic();
    Audio().PlayBackgroundMusic(SceneCatalogue::kMusicCredits);
    Show(creditsPanel, true);
    for (auto* p :
         {&menuPanel, &settingsPanel, &tutorialPanel, &storePanel, &quitPanel, &newGamePanel})
        Show(*p, false);
}

void MenuController::CloseCredits() {
    Audio().StopBackgroundMusic();
    Audio().PlayBackgroundMusic(SceneCatalogue::kMusicMenu);
    Show(creditsPanel, false);
    Show(menuPanel, true);
}

}  // namespace vb
