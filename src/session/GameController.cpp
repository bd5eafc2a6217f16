#include "session/GameController.hpp"

#include <algorithm>
#include <sstream>

#include "platform/ClockStops.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/SceneFile.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"
#include "services/SoundSettings.hpp"

namespace vb {

VB_COMPONENT(GameController);
VB_UNIQUE_IN_SCENE(GameController);

namespace {
// The running engine's level controller.
struct LiveGameController {
    Ref<GameController> instance;
};

Ref<GameController>& Live() {
    return Engine::Current().Kept<LiveGameController>().instance;
}

AudioManager& Audio() { return *GameManager::Instance()->AudioManager(); }

// The reasons the session stops the clock for: its two panels.
constexpr const char* kPauseStop = "pause panel";
constexpr const char* kSettingsStop = "settings panel";
}  // namespace

GameController* GameController::Instance() {
    return Engine::CurrentOrNull() ? Live().Get() : nullptr;
}

void GameController::Describe(Fields& f) {
    f("pausePanel", pausePanel)("hudPanel", hudPanel)("settingsPanel", settingsPanel)(
        "_fxVolumeSlider", _fxVolumeSlider)("_musicVolumeSlider", _musicVolumeSlider)(
        "xSymbolMusic", xSymbolMusic)("xSymbolFx", xSymbolFx)("symbolMusic", symbolMusic)(
        "symbolFx", symbolFx)("postProcess", postProcess)("coinsText", coinsText)("coins", coins)(
        "isOpenPaused", isOpenPaused)("canPause", canPause)(
        "caughtGoldenBullet", caughtGoldenBullet)("playerSkins", playerSkins)(
        "selectedSkin", selectedSkin)("playerCamera", playerCamera)(
        "_audioSourceButton", _audioSourceButton)("joystick1", joystick1)(
        "joystick2", joystick2)("runningCutscene", runningCutscene)("floorSpawn", floorSpawn);
    f.Check("playerSkins", !playerSkins.empty(), "a level needs at least one player skin");
    f.Operation("ButtonPause", &GameController::ButtonPause)
        .Operation("ButtonResume", &GameController::ButtonResume)
        .Operation("ButtonRestart", &GameController::ButtonRestart)
        .Operation("ButtonConfig", &GameController::ButtonConfig)
        .Operation("ButtonXConfig", &GameController::ButtonXConfig)
        .Operation("ButtonQuit", &GameController::ButtonQuit)
        .Operation("SaveConfig", &GameController::SaveConfig)
        .Operation("UpdatePostProcessing", &GameController::UpdatePostProcessing);
}

void GameController::OnCreate() {
    Live() = this;
    LevelSession::SetCurrent(this, this);
    const ChangePlatformManager* platform = GameManager::Instance()->ChangePlatformManager();
    isPC = platform->IsPC();
    isMobile = platform->IsMobile();
    _adsManagerMobie = FindObjectOfType<AdsManagerMobile>();

    const SaveData& save = SaveSystem::LocalData();
    selectedSkin = save.selectedSkin;
    playerX = save.lastChackPointPos.playerX;
    playerY = save.lastChackPointPos.playerY;
    KeepSpawnOnTheFloor();
    playerObject = &Instantiate(SkinTemplate(), {playerX, playerY}, 0.0f);
    if (isMobile && playerCamera) playerCamera->SetFollow(playerObject.Get());
    if (GameObject* player = FindWithTag("Player")) player->transform().SetPosition({playerX, playerY});
    // The music follows its slider at once; effects wait for SaveConfig.
    if (_musicVolumeSlider)
        _musicVolumeSlider->AddListener([](float value) { Audio().UpdateMusicVolume(value); });
}

const TemplateRef& GameController::SkinTemplate() const {
    // A save may name a skin this level does not have (an edited file, a newer
    // store): the first skin plays rather than no player at all.
    if (selectedSkin >= 0 && static_cast<std::size_t>(selectedSkin) < playerSkins.size())
        return playerSkins[static_cast<std::size_t>(selectedSkin)];
    Log::Warning("GameController: the saved skin " + std::to_string(selectedSkin) +
                 " is not one of this level's " + std::to_string(playerSkins.size()) +
                 " skins; skin 0 plays instead");
    // With an empty list at() throws, so a level needs at least one skin.
    return playerSkins.at(0);
}

void GameController::KeepSpawnOnTheFloor() {
    const std::vector<TileMap>& maps = gameObject().scene().TileMaps();
    const auto on = [x = playerX, y = playerY](const TileMap& map) {
        return x >= map.origin.x && x <= map.origin.x + map.Width() * map.cellSize &&
               y <= map.origin.y && y >= map.origin.y - map.Height() * map.cellSize;
    };
    if (maps.empty() || std::any_of(maps.begin(), maps.end(), on)) return;
    std::ostringstream line;
    line << "GameController: the saved spawn (" << playerX << ", " << playerY
         << ") lies outside this floor; the player starts at the floor's spawn (" << floorSpawn.x
         << ", " << floorSpawn.y << ")";
    Log::Warning(line.str());
    playerX = floorSpawn.x;
    playerY = floorSpawn.y;
}

void GameController::OnStart() {
    const SaveData& save = SaveSystem::LocalData();
    if (_fxVolumeSlider) _fxVolumeSlider->SetValue(save.sfxVolume);
    if (_musicVolumeSlider) _musicVolumeSlider->SetValue(save.musicVolume);
    // Set directly as well, so the saved volume takes effect even in a level without a music
    // slider.
    Audio().UpdateMusicVolume(save.musicVolume);
}

void GameController::OnFrame() {
    ControllerPulled();
    ShowCoins();
    ShowSoundSymbols();
    EscapeKey();
    DropPauseBehindAStoppedClock();
    UpdatePostProcessing();
}

// A pause still in its wait when something else stops the clock (a door's
// fade, a puzzle, a cutscene) is dropped, as one tapped then would be: it
// would open over whatever the player does once the clock runs again.
void GameController::DropPauseBehindAStoppedClock() {
    if (pausePending_.Running() && Time::TimeScale() == 0.0f) StopSequence(pausePending_);
}

void GameController::ShowCoins() {
    const int count = SaveSystem::LocalData().numberOfCoins;
    if (coinsText) coinsText->SetText(std::to_string(count));
    // Both pictures are needed for the swap: a count of 5 shows coins[0], a count of 0 shows
    // coins[1]. The text above is updated either way.
    if (coins.size() < 2) return;
    Show(coins[0], count > 0);
    Show(coins[1], count <= 0);
}

void GameController::ShowSoundSymbols() {
    SoundSettings::ShowMuteSymbol(_fxVolumeSlider, symbolFx, xSymbolFx);
    SoundSettings::ShowMuteSymbol(_musicVolumeSlider, symbolMusic, xSymbolMusic);
}

// Each panel holds the clock in its own name: closing one lets go of its own
// reason only, so the game runs again once neither is open, in whatever order
// their buttons acted.
void GameController::HoldClock(const Ref<GameObject>& panel, const char* reason, bool hold) {
    const Object& holder = panel ? static_cast<const Object&>(*panel) : *this;
    if (hold)
        ClockStops::Get().Hold(holder, reason);
    else
        ClockStops::Get().Release(holder, reason);
}

void GameController::OpenPause() {
    isOpenPaused = true;
    Show(pausePanel, true);
    HoldClock(pausePanel, kPauseStop, true);
    Show(hudPanel, false);
}

void GameController::ClosePause() {
    isOpenPaused = false;
    Show(pausePanel, false);
    HoldClock(pausePanel, kPauseStop, false);
}

void GameController::ShowSettings(bool shown) {
    Show(settingsPanel, shown);
    HoldClock(settingsPanel, kSettingsStop, shown);
}

// The HUD comes back with the last of the two panels.
void GameController::ShowHudUnlessPaused() {
    if (!isOpenPaused && !(settingsPanel && settingsPanel->ActiveSelf())) Show(hudPanel, true);
}

void GameController::EscapeKey() {
    // At once: no sound, no delay, no advert.
    if (!Input::GetButtonDown(Controls::Pause) || !canPause || !isPC) return;
    if (isOpenPaused) {
        ClosePause();
        ShowSettings(false);
        ShowHudUnlessPaused();
    } else {
        OpenPause();
    }
}

void GameController::ControllerPulled() {
    // The controller the player held was pulled out: the game pauses, at once
    // or as soon as it may (a cutscene or a panel running), unless a
    // controller leads again by then.
    if (Input::PadPulled()) pullPending_ = true;
    if (Input::LeadingPad() >= 0 || isOpenPaused) pullPending_ = false;
    if (!pullPending_ || !canPause || !isPC || pausePending_.Running()) return;
    pullPending_ = false;
    OpenPause();
}

// Called from OnFrame, so a changed setting shows without anyone having to announce it.
void GameController::UpdatePostProcessing() {
    if (postProcess) postProcess->renderPostProcessing = SaveSystem::LocalData().postEnabled;
}

// Music goes first, effects second: both sliders have the same type, so the compiler would not
// notice a swap.
void GameController::SaveConfig() { SoundSettings::SaveVolumes(_musicVolumeSlider, _fxVolumeSlider); }

void GameController::ButtonPause() {
    // A second tap, or one on a panel already open, would fire once the clock
    // runs again and pause the game the player just resumed. A tap while
    // anything else stops the clock (a transition, a panel, a cutscene) is
    // refused now rather than left waiting on the stopped clock.
    if (isOpenPaused || pausePending_.Running() || Time::TimeScale() == 0.0f) return;
    pausePending_ = StartSequence(Pause());
}
void GameController::ButtonResume() { StartSequence(Resume()); }
void GameController::ButtonRestart() { StartSequence(Restart()); }
void GameController::ButtonConfig() { StartSequence(Config()); }
void GameController::ButtonXConfig() { StartSequence(XConfig()); }
void GameController::ButtonQuit() { StartSequence(Quit()); }

// The clock runs when pause is pressed, so this one waits in game time.
Sequence GameController::Pause() {
    PlayEffect(_audioSourceButton, Fx::Click);
    co_await Wait::Seconds(kButtonWait);
    OpenPause();
    if (isMobile) {
        if (joystick1) joystick1->Recenter();
        if (joystick2) joystick2->Recenter();
    }
    if (_adsManagerMobie) _adsManagerMobie->ShowBanner(ads::AdPosition::BottomRight);
}

Sequence GameController::Resume() {
    PlayEffect(_audioSourceButton, Fx::Click);
    co_await Wait::RealSeconds(kButtonWait);
    ClosePause();
    ShowHudUnlessPaused();
    if (_adsManagerMobie) _adsManagerMobie->DestroyBannerView();
}

void GameController::LetGoOfTheClock() {
    ClosePause();
    ShowSettings(false);
}

Sequence GameController::Restart() {
    PlayEffect(_audioSourceButton, Fx::Click);
    co_await Wait::RealSeconds(kButtonWait);
    LetGoOfTheClock();
    if (_adsManagerMobie) _adsManagerMobie->DestroyBannerView();
    // No save: the player comes back at the last saved spawn position.
    Scenes::Reload();
}

Sequence GameController::Config() {
    PlayEffect(_audioSourceButton, Fx::SettingsButton);
    co_await Wait::RealSeconds(kButtonWait);
    ShowSettings(true);
    Show(hudPanel, false);
}

// The pause panel under the settings keeps the clock stopped; without it
// (Resume acted meanwhile) the game runs on.
Sequence GameController::XConfig() {
    PlayEffect(_audioSourceButton, Fx::Click);
    co_await Wait::RealSeconds(kButtonWait);
    ShowSettings(false);
    ShowHudUnlessPaused();
}

Sequence GameController::Quit() {
    PlayEffect(_audioSourceButton, Fx::Click);
    co_await Wait::RealSeconds(kButtonWait);
    LetGoOfTheClock();
    if (_adsManagerMobie) _adsManagerMobie->DestroyBannerView();
    if (isMobile) {
        SaveSystem::LocalData().showInterstitialAd = true;
        SaveSystem::Save();
    }
    GameManager::Instance()->SceneLoadManager()->LoadScene("Menu");
}

}  // namespace vb
