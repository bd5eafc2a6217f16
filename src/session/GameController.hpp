#pragma once
// The level scene's session: spawns the player of the equipped skin at the
// saved spawn position, runs the pause and settings panels, keeps the coin
// counter and the post-processing switch up to date, and holds the flags
// other parts of the game coordinate through.
#include <vector>

#include "services/AdsManagerMobile.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/PostProcessing.hpp"
#include "platform/render/VirtualCamera.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "services/LevelSession.hpp"

namespace vb {

class GameController : public Component, public LevelSession {
public:
    Ref<GameObject> pausePanel;
    Ref<GameObject> hudPanel;
    Ref<GameObject> settingsPanel;
    Ref<Slider> _fxVolumeSlider;
    Ref<Slider> _musicVolumeSlider;
    Ref<GameObject> xSymbolMusic, xSymbolFx;
    Ref<GameObject> symbolMusic, symbolFx;
    Ref<PostProcessing> postProcess;
    Ref<Text> coinsText;
    std::vector<Ref<GameObject>> coins;
    bool isOpenPaused = false;
    bool canPause = true;
    bool caughtGoldenBullet = false;
    // One player template per skin, in store order.
    std::vector<TemplateRef> playerSkins;
    int selectedSkin = 0;
    Ref<GameObject> playerObject;
    float playerX = 0.0f;
    float playerY = 0.0f;
    // Where a player whose saved spawn lies outside every tile map of the
    // floor starts instead (an edited save): the floor's first arrival.
    Vec2 floorSpawn{0.0f, 1.0f};
    Ref<VirtualCamera> playerCamera;
    Ref<AudioSource> _audioSourceButton;
    Ref<Joystick> joystick1;
    Ref<Joystick> joystick2;
    bool isPC = true;
    bool isMobile = false;
    bool runningCutscene = false;
    Ref<AdsManagerMobile> _adsManagerMobie;  // spelt so: the scenes name it

    // The controller of the current level scene, or nullptr.
    static GameController* Instance();

    bool CanPause() const { return canPause; }
    void SetCanPause(bool value) override { canPause = value; }
    bool RunningCutscene() const override { return runningCutscene; }
    void SetRunningCutscene(bool value) { runningCutscene = value; }
    bool CaughtGoldenBullet() const { return caughtGoldenBullet; }
    void SetCaughtGoldenBullet(bool value) { caughtGoldenBullet = value; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void ButtonPause();
    void ButtonResume();
    void ButtonRestart();
    void ButtonConfig();
    void ButtonXConfig();
    void ButtonQuit();
    void SaveConfig();
    void UpdatePostProcessing();

private:
    const TemplateRef& SkinTemplate() const;
    void KeepSpawnOnTheFloor();
    void ShowCoins();
    void ShowSoundSymbols();
    void EscapeKey();
    void DropPauseBehindAStoppedClock();
    void HoldClock(const Ref<GameObject>& panel, const char* reason, bool hold);
    void OpenPause();
    void ClosePause();
    void ShowSettings(bool shown);
    void ShowHudUnlessPaused();
    void LetGoOfTheClock();
    Sequence Pause();
    Sequence Resume();
    Sequence Restart();
    Sequence Config();
    Sequence XConfig();
    Sequence Quit();
    void ControllerPulled();
    SequenceHandle pausePending_;
    bool pullPending_ = false;
};

}  // namespace vb
