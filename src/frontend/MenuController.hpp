#pragma once
// The main menu: its seven panels and fifteen buttons (new game with its
// confirmation, play, tutorial, settings, store, credits, quit with its
// confirmation), the settings panel's volume sliders and mute symbols, the
// tutorial page of the platform and the camera's post-processing switch.
//
// Every button plays its click at once and acts after a short wait of game
// time, so the click is heard before the panel changes. On PC, Escape opens
// and closes the quit panel. On mobile, a return from a level or from the
// end of the game shows one interstitial advert when the menu starts.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/PostProcessing.hpp"
#include "platform/ui/Slider.hpp"
#include "services/AdsManagerMobile.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

class SaveData;

class MenuController : public Component {
  public:
    Ref<GameObject> menuPanel, quitPanel, settingsPanel, storePanel, creditsPanel, tutorialPanel,
        newGamePanel;
    Ref<PostProcessing> postProcess;
    Ref<AudioSource> _audioSourceButton;
    bool isPC = true;
    bool isMobile = false;
    Ref<AdsManagerMobile> _adsManagerMobie;  // spelt so: the scenes name it
    Ref<Slider> _fxVolumeSlider, _musicVolumeSlider;
    Ref<GameObject> xSymbolMusic, symbolMusic, xSymbolFx, symbolFx;
    Ref<GameObject> tutorialWindows, tutorialAndroid;
    bool isOpenQuit = false;

    // Closing the store and the credits takes a little longer than a button's wait.
    static constexpr float kCloseWait = 0.5f;

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnAfterFrame() override;

    void ButtonNewGame();
    void ButtonYesNewGame();
    void ButtonNoNewGame();
    void ButtonPlay();
    void ButtonTutorial();
    void ButtonXTutorial();
    void ButtonSettings();
    void ButtonStore();
    void ButtonXStore();
    void ButtonQuit();
    void ButtonYes();
    void ButtonNo();
    void ButtonXSettings();
    void ButtonCredits();
    void ButtonXCredits();
    void SaveConfig();
    void UpdatePostProcessing();

    // What a confirmed new game writes: the progress back to where a new save
    // starts; settings, wallet and skins stay.
    static void ResetProgress(SaveData& save);

  private:
    using Step = void (MenuController::*)();
    void Press(Fx clickEffect, float wait, Step then);
    Sequence AfterWait(float wait, Step then);
    void EscapeKey();
    void ShowSoundSymbols();
    void ShowTutorialPage();

    // What each button does once its wait is over.
    void OpenNewGame();
    void StartNewGame();
    void CloseNewGame();
    void Continue();
    void OpenTutorial();
    void CloseTutorial();
    void OpenSettings();
    void OpenStore();
    void CloseStore();
    void OpenQuit();
    void QuitGame();
    void CloseQuit();
    void CloseSettings();
    void OpenCredits();
    void CloseCredits();
};

}  // namespace vb
