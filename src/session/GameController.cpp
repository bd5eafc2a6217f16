#include "session/GameController.hpp"

#include <algorithm>
#include <sstream>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/SceneFile.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundSettings.hpp"

namespace vb {

VB_COMPONENT(GameController);
VB_UNIQUE_IN_SCENE(GameController);

namespace {
constexpr float kButtonDelay = 0.45f;

Ref<GameController>& Live() {
    static Ref<GameController> instance;
    return instance;
}

void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* obj = o.Get()) obj->SetActive(shown);
}

AudioManager& Audio() { return *GameManager::Instance()->AudioManager(); }
}  // namespace

GameController* GameController::Instance() { return Live().Get(); }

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
    Audio().UpdateMusicVolume(save.musicVolume);
}

void GameController::OnFrame() {
    ShowCoins();
    ShowSoundSymbols();
    EscapeKey();
    UpdatePostProcessing();
}

void GameController::ShowCoins() {
    const int count = SaveSystem::LocalData().numberOfCoins;
    if (coinsText) coinsText->SetText(std::to_string(count));
    if (coins.size() < 2) return;
    Show(coins[0], count > 0);
    Show(coins[1], count <= 0);
}

void GameController::ShowSoundSymbols() {
    SoundSettings::ShowMuteSymbol(_fxVolumeSlider, symbolFx, xSymbolFx);
    SoundSettings::ShowMuteSymbol(_musicVolumeSlider, symbolMusic, xSymbolMusic);
}

void GameController::OpenPause() {
    isOpenPaused = true;
    Time::SetTimeScale(0.0f);
    Show(pausePanel, true);
    Show(hudPanel, false);
}

void GameController::ClosePause() {
    isOpenPaused = false;
    Time::SetTimeScale(1.0f);
    Show(pausePanel, false);
    Show(settingsPanel, false);
    Show(hudPanel, true);
}

void GameController::EscapeKey() {
    // At once: no sound, no delay, no advert.
    if (!Input::GetButtonDown(Controls::Pause) || !canPause || !isPC) return;
    if (isOpenPaused) {
        ClosePause();
    } else {
        OpenPause();
    }
}

void GameController::UpdatePostProcessing() {
    if (postProcess) postProcess->renderPostProcessing = SaveSystem::LocalData().postEnabled;
}

void GameController::SaveConfig() { SoundSettings::SaveVolumes(_musicVolumeSlider, _fxVolumeSlider); }

void GameController::Click(int effect) {
    if (_audioSourceButton) Audio().PlaySoundEffects(*_audioSourceButton, effect);
}

void GameController::ButtonPause() {
    // A second tap, or one on a panel already open, would fire once the clock
    // runs again and pause the game the player just resumed.
    if (isOpenPaused || pausePending_.Running()) return;
    pausePending_ = StartSequence(Pause());
}
void GameController::ButtonResume() { StartSequence(Resume()); }
void GameController::ButtonRestart() { StartSequence(Restart()); }
void GameController::ButtonConfig() { StartSequence(Config()); }
void GameController::ButtonXConfig() { StartSequence(XConfig()); }
void GameController::ButtonQuit() { StartSequence(Quit()); }

// The clock runs when pause is pressed, so this one waits in game time: pressed
// behind a stopped clock, it acts once the clock runs again.
Sequence GameController::Pause() {
    Click(7);
    co_await Wait::Seconds(kButtonDelay);
    OpenPause();
    if (isMobile) {
        if (joystick1) joystick1->Recenter();
        if (joystick2) joystick2->Recenter();
    }
    if (_adsManagerMobie) _adsManagerMobie->ShowBanner(ads::AdPosition::BottomRight);
}

Sequence GameController::Resume() {
    Click(7);
    co_await Wait::RealSeconds(kButtonDelay);
    isOpenPaused = false;
    Time::SetTimeScale(1.0f);
    Show(pausePanel, false);
    Show(hudPanel, true);
    if (_adsManagerMobie) _adsManagerMobie->DestroyBannerView();
}

Sequence GameController::Restart() {
    Click(7);
    co_await Wait::RealSeconds(kButtonDelay);
    Time::SetTimeScale(1.0f);
    if (_adsManagerMobie) _adsManagerMobie->DestroyBannerView();
    // No save: the player comes back at the last saved spawn position.
    Scenes::Reload();
}

Sequence GameController::Config() {
    Click(8);
    co_await Wait::RealSeconds(kButtonDelay);
    Show(settingsPanel, true);
    Show(hudPanel, false);
    Time::SetTimeScale(0.0f);
}

Sequence GameController::XConfig() {
    Click(7);
    co_await Wait::RealSeconds(kButtonDelay);
    Show(settingsPanel, false);
    Time::SetTimeScale(0.0f);
}

Sequence GameController::Quit() {
    Click(7);
    co_await Wait::RealSeconds(kButtonDelay);
    Time::SetTimeScale(1.0f);
    if (_adsManagerMobie) _adsManagerMobie->DestroyBannerView();
    if (isMobile) {
        SaveSystem::LocalData().showInterstitialAd = true;
        SaveSystem::Save();
    }
    GameManager::Instance()->SceneLoadManager()->LoadScene("Menu");
}

}  // namespace vb
