/*
 * Drives the player's display by polling: each frame OnFrame redraws the hearts from the player's
 * life and the counter from the weapons present. Two timed jobs hang off that polling. A raised
 * reload flag starts a reload that ends in Refill, and life at zero starts Death, which waits,
 * removes the player and reloads the scene while FadeToBlack darkens the screen. OnStart looks up
 * the player, weapons and game controller that the other methods read, and those that are absent
 * are skipped.
 */
#include "player/PlayerHUD.hpp"

#include <algorithm>
#include <string>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "player/AK47Controller.hpp"
#include "player/BoitoController.hpp"
#include "player/FamasController.hpp"
#include "player/MCXController.hpp"
#include "player/PlayerController.hpp"
#include "services/RunRecord.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"
#include "session/GameController.hpp"

namespace vb {

VB_COMPONENT(PlayerHUD);

namespace {
// Both the restart wait and the fade's end time use this value, so full black and the reload fall
// together.
constexpr float kRestartDelay = 1.4f;
constexpr int kSkins = 4;
}  // namespace

void PlayerHUD::Describe(Fields& f) {
    f("reload", reload)("cooldownTime", cooldownTime)("cooldownBar", cooldownBar)(
        "fullHeartBar", fullHeartBar)("halfHeartBar", halfHeartBar)("emptyHeartBar", emptyHeartBar)(
        "blueHeartBar", blueHeartBar)("ammoBar", ammoBar)("playerCaricatures", playerCaricatures)(
        "playerCaricatureHud", playerCaricatureHud)("deathFade", deathFade)("deathFadeTime",
                                                                            deathFadeTime);
}

void PlayerHUD::OnStart() {
    _playerController = FindObjectOfType<PlayerController>();
    _gameController = FindObjectOfType<GameController>();
    _ak47 = FindObjectOfType<AK47Controller>();
    _mcx = FindObjectOfType<MCXController>();
    _famas = FindObjectOfType<FamasController>();
    _boito = FindObjectOfType<BoitoController>();
    if (GameObject* o = FindWithTag("AudioReloadGun"))
        _audioSourceButton = o->GetComponent<AudioSource>();
    if (GameObject* o = FindWithTag("MunitionText")) munitionText = o->GetComponent<Text>();
    ShowPortrait();
}

void PlayerHUD::OnActivated() {
    // Hiding the display (the pause panel does) ends its sequences: a reload
    // cut short goes on for the game time it had left.
    if (isReloading && !reloadRun.Running()) reloadRun = StartSequence(FinishReload());
}

void PlayerHUD::OnFrame() {
    Hearts();
    Ammunition();
}

void PlayerHUD::ShowPortrait() {
    const int skin = SaveSystem::LocalData().selectedSkin;
    // An index outside the known skins or the assigned list keeps the portrait already showing.
    if (skin < 0 || skin >= kSkins || skin >= static_cast<int>(playerCaricatures.size())) return;
    if (playerCaricatureHud) playerCaricatureHud->sprite = playerCaricatures[skin];
}

std::array<PlayerWeapon*, 4> PlayerHUD::Weapons() const {
    return {_ak47.Get(), _mcx.Get(), _famas.Get(), _boito.Get()};
}

void PlayerHUD::Hearts() {
    if (!_playerController) return;
    const PlayerController& player = *_playerController;
    // Each step only switches the objects it names; only the vest refills hearts.
    if (player.PlayerLife() == 8) {
        Show(blueHeartBar, 1, false);
        Show(blueHeartBar, 0, true);
    }
    if (player.PlayerLife() == 7) {
        Show(blueHeartBar, 0, false);
        Show(blueHeartBar, 1, true);
    }
    if (player.PlayerLife() == 6) {
        Show(blueHeartBar, 0, false);
        Show(blueHeartBar, 1, false);
    }
    // From here down the tests are ranges, not exact values, so a hit worth several points still
    // updates the hearts it jumps over. Going from 6 to 2 passes the tests for 5, below 5, 3 and
    // below 3, leaving hearts 0 and 1 empty. The order matters: a half heart switched on by one
    // step is switched off by the next when life is lower still.
    if (player.PlayerLife() <= 5) {
        Show(fullHeartBar, 0, false);
        Show(halfHeartBar, 0, true);
        Show(blueHeartBar, 0, false);
        Show(blueHeartBar, 1, false);
    }
    if (player.PlayerLife() < 5) {
        Show(halfHeartBar, 0, false);
        Show(emptyHeartBar, 0, true);
    }
    if (player.PlayerLife() <= 3) {
        Show(fullHeartBar, 1, false);
        Show(halfHeartBar, 1, true);
    }
    if (player.PlayerLife() < 3) {
        Show(halfHeartBar, 1, false);
        Show(emptyHeartBar, 1, true);
    }
    if (player.PlayerLife() <= 1) {
        Show(fullHeartBar, 2, false);
        Show(halfHeartBar, 2, true);
    }
    if (player.PlayerLife() <= 0) {
        Show(halfHeartBar, 2, false);
        Show(emptyHeartBar, 2, true);
        // One restart at a time; a restart cut short by a hidden display starts again.
        if (!deathRun.Running()) {
            deathRun = StartSequence(Death());
            RunRecord::Get().Count(RunCounter::Deaths);
        }
    }
}

void PlayerHUD::Ammunition() {
    // The counter is one text, so with several weapons present the last in Weapons order is the
    // one that stays on it.
    for (const PlayerWeapon* weapon : Weapons())
        if (weapon && munitionText) munitionText->SetText(std::to_string(weapon->Munition()));
    if (reload) {
        // One reload per empty magazine: a request during a reload is the same magazine.
        if (!isReloading) StartReload();
        // The request is cleared even when a reload is already running; otherwise it would start a
        // second one as soon as the first finished.
        reload = false;
    }
    Show(ammoBar, 2, _gameController && _gameController->CaughtGoldenBullet());
}

void PlayerHUD::StartReload() {
    Show(ammoBar, 0, false);
    Show(ammoBar, 1, true);
    Show(cooldownBar, true);
    isReloading = true;
    if (_audioSourceButton)
        PlayEffect(_audioSourceButton, Fx::Reload);
    // The end is kept as a point in game time, not a duration, so that OnActivated can pick up an
    // interrupted reload.
    reloadEndsAt = Time::GameTime() + cooldownTime;
    reloadRun = StartSequence(FinishReload());
}

Sequence PlayerHUD::FinishReload() {
    co_await Wait::Seconds(reloadEndsAt - Time::GameTime());
    Refill();
}

void PlayerHUD::Refill() {
    for (PlayerWeapon* weapon : Weapons()) {
        if (!weapon) continue;
        // ReloadGun supplies the round count that goes into the magazine, and the text shows the
        // same number.
        weapon->SetMunition(weapon->ReloadGun());
        if (munitionText) munitionText->SetText(std::to_string(weapon->ReloadGun()));
    }
    Show(ammoBar, 1, false);
    Show(ammoBar, 0, true);
    Show(cooldownBar, false);
    // Cleared last, after the bars are back to normal; from now on Ammunition accepts a new
    // request.
    isReloading = false;
}

Sequence PlayerHUD::Death() {
    // The fade runs as its own sequence beside this wait and gets the moment of the restart, so it
    // can count backwards from it.
    StartSequence(FadeToBlack(Time::GameTime() + kRestartDelay));
    co_await Wait::Seconds(kRestartDelay);
    if (_playerController) Destroy(_playerController->gameObject());
    if (cooldownBar) Destroy(*cooldownBar);
    // Nothing is saved: the level starts over from the last saved spawn.
    Scenes::Reload();
}

// No hard cut from the fall to the restart: the screen darkens over the last
// moments of the wait, in game time like the wait itself.
Sequence PlayerHUD::FadeToBlack(float restartAt) {
    Image* fade = deathFade.Get();
    if (!fade) co_return;
    for (;;) {
        const float left = restartAt - Time::GameTime();
        // Darkness grows as the time left drops below deathFadeTime. With 0.6, 1.4 seconds left
        // gives about -1.33, clamped to 0, and 0.3 left gives 0.5. A fade time of 0 or less skips
        // the division and goes black at once.
        const float dark = deathFadeTime > 0.0f ? 1.0f - left / deathFadeTime : 1.0f;
        fade->color.a = std::clamp(dark, 0.0f, 1.0f);
        // The picture's object is active only while it has some darkness to show.
        fade->gameObject().SetActive(fade->color.a > 0.0f);
        // The loop has no exit of its own, so the screen stays black past the end time until the
        // sequence is ended from outside.
        co_await Wait::NextFrame();
    }
}

}  // namespace vb
