#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ShootingRange.hpp"
#include "platform/ui/Image.hpp"
#include "player/PlayerCooldown.hpp"
#include "services/SaveSystem.hpp"

namespace vb::test {
namespace {

enum class Heart { Full, Half, Empty };

Heart Shown(const PlayerHUD& hud, std::size_t i) {
    const bool full = hud.fullHeartBar[i]->ActiveSelf();
    const bool half = hud.halfHeartBar[i]->ActiveSelf();
    const bool empty = hud.emptyHeartBar[i]->ActiveSelf();
    EXPECT_EQ(full + half + empty, 1) << "heart " << i << " shows one face";
    return full ? Heart::Full : half ? Heart::Half : Heart::Empty;
}

TEST(PlayerHUD, HeartsFollowTheLifeAsItComesDownAndTheVestRefillsThem) {
    ShootingRange range(0);
    range.Begin();
    PlayerHUD& hud = range.Hud();
    PlayerController& player = range.Player();
    using enum Heart;
    struct Row {
        int life;
        Heart h0, h1, h2;
        bool blue0, blue1;
    };
    // Coming down from a full vest: each row is what the display shows at that life.
    const Row rows[] = {
        {8, Full, Full, Full, true, false},     {7, Full, Full, Full, false, true},
        {6, Full, Full, Full, false, false},    {5, Half, Full, Full, false, false},
        {4, Empty, Full, Full, false, false},   {3, Empty, Half, Full, false, false},
        {2, Empty, Empty, Full, false, false},  {1, Empty, Empty, Half, false, false},
        {0, Empty, Empty, Empty, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("life " + std::to_string(row.life));
        player.SetPlayerLife(row.life);
        range.w.Step();
        EXPECT_EQ(Shown(hud, 0), row.h0);
        EXPECT_EQ(Shown(hud, 1), row.h1);
        EXPECT_EQ(Shown(hud, 2), row.h2);
        EXPECT_EQ(hud.blueHeartBar[0]->ActiveSelf(), row.blue0);
        EXPECT_EQ(hud.blueHeartBar[1]->ActiveSelf(), row.blue1);
        if (row.life == 2) {
            // A vest here: life 8, and it shows the full hearts itself.
            player.SetPlayerLife(8);
            for (int i = 0; i < 3; ++i) {
                hud.fullHeartBar[i]->SetActive(true);
                hud.halfHeartBar[i]->SetActive(false);
                hud.emptyHeartBar[i]->SetActive(false);
            }
            range.w.Step();
            for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(hud, i), Full);
            EXPECT_TRUE(hud.blueHeartBar[0]->ActiveSelf());
            EXPECT_FALSE(hud.blueHeartBar[1]->ActiveSelf());
            player.SetPlayerLife(2);
            range.w.Step();
            EXPECT_EQ(Shown(hud, 1), Empty) << "the way down again empties the hearts again";
        }
    }
}

TEST(PlayerHUD, ThePortraitIsTheEquippedSkinsAndAnUnknownSkinLeavesTheScenesOne) {
    for (int skin = 0; skin < 4; ++skin) {
        ShootingRange range(skin);
        range.Begin();
        EXPECT_EQ(range.Hud().playerCaricatureHud->sprite,
                  "player_portrait_" + std::to_string(skin));
    }
    ShootingRange range(0);
    SaveSystem::LocalData().selectedSkin = 7;  // read again when the HUD starts
    range.Begin();
    EXPECT_EQ(range.Hud().playerCaricatureHud->sprite, "player_portrait_0");
}

// Empties the magazine with the button held, and returns the game time of
// the frame in which the HUD took the reload request.
float EmptyTheMagazine(ShootingRange& range) {
    range.AimAtGunPlus({0, 3});
    range.HoldFire(true);
    for (int frame = 0; frame < 600 && !range.Hud().IsReloading(); ++frame) range.w.Step();
    EXPECT_TRUE(range.Hud().IsReloading());
    return range.Now();
}

TEST(PlayerHUD, AnEmptyMagazineIsReloadedOnceAfterTheReloadTime) {
    struct Case {
        int skin;
        float reloadTime;
    };
    for (const Case c : {Case{0, 1.5f}, Case{3, 0.5f}}) {
        SCOPED_TRACE("skin " + std::to_string(c.skin));
        ShootingRange range(c.skin);
        range.Weapon().munition = 2;
        range.Begin();
        PlayerHUD& hud = range.Hud();
        PlayerWeapon& gun = range.Weapon();
        const int full = gun.ReloadGun();
        ASSERT_NE(full, 2);

        const float started = EmptyTheMagazine(range);
        EXPECT_EQ(gun.Munition(), 0);
        EXPECT_FALSE(hud.reload) << "the HUD took the request";
        EXPECT_FALSE(hud.ammoBar[0]->ActiveSelf());
        EXPECT_TRUE(hud.ammoBar[1]->ActiveSelf());
        EXPECT_TRUE(hud.cooldownBar->ActiveSelf());
        AudioSource& reloadSound = range.Source("AudioReloadGun");
        EXPECT_TRUE(reloadSound.IsPlaying());
        EXPECT_EQ(reloadSound.clip.name, "fx/5");
        EXPECT_EQ(hud.munitionText->text, "0");

        // The timer sweeps once over the reload time.
        Image& timer = *hud.cooldownBar->GetComponent<PlayerCooldown>()->cooldownImage;
        range.w.StepSeconds(c.reloadTime * 0.5);
        EXPECT_NEAR(timer.fillAmount, 0.5f, 0.05f);

        // Still holding the button: the empty magazine asks for nothing more.
        while (range.Now() < started + c.reloadTime - 0.05f) range.w.Step();
        EXPECT_EQ(gun.Munition(), 0);
        range.w.StepSeconds(0.1);
        // Refilled; a quick gun fires again at once, a slow one waits out its rate.
        EXPECT_GE(gun.Munition(), full - 1);
        EXPECT_LE(gun.Munition(), full);
        EXPECT_FALSE(hud.IsReloading());
        EXPECT_TRUE(hud.ammoBar[0]->ActiveSelf());
        EXPECT_FALSE(hud.ammoBar[1]->ActiveSelf());
        EXPECT_FALSE(hud.cooldownBar->ActiveSelf());

        // A second reload for the same magazine would refill it once more.
        range.HoldFire(false);
        const int left = gun.Munition();
        range.w.StepSeconds(c.reloadTime + 0.2);
        EXPECT_EQ(gun.Munition(), left);
        EXPECT_EQ(hud.munitionText->text, std::to_string(left));
    }
}

// A magazine that holds a single round is emptied by the very frame that
// first sees it refilled: each refill must still bring its own reload.
TEST(PlayerHUD, EveryRefilledMagazineThatRunsDryIsReloadedWhateverItsSize) {
    for (const int size : {1, 2}) {
        SCOPED_TRACE("magazine of " + std::to_string(size));
        ShootingRange range(3);  // the Boito: quick reloads
        range.Weapon().munition = size;
        range.Weapon().reloadGun = size;
        range.Weapon().fireRate = 0.05f;
        range.Begin();
        PlayerWeapon& gun = range.Weapon();
        range.AimAtGunPlus({0, 3});
        range.HoldFire(true);
        int shots = 0, refills = 0;
        int rounds = gun.Munition();
        for (int frame = 0; frame < 240; ++frame) {
            range.w.Step();
            if (gun.Munition() < rounds) shots += rounds - gun.Munition();
            if (gun.Munition() > rounds) ++refills;
            rounds = gun.Munition();
        }
        // Four seconds of 0.5 s reloads: the gun keeps firing, magazine after magazine.
        EXPECT_GE(refills, 5);
        EXPECT_GE(shots, 5 * size);
    }
}

TEST(PlayerHUD, AReloadCutShortByThePausePanelTakesTheGameTimeItHadLeft) {
    ShootingRange range(0);
    range.Weapon().munition = 1;
    range.Begin();
    PlayerHUD& hud = range.Hud();  // not found by type while hidden
    PlayerWeapon& gun = range.Weapon();
    const float started = EmptyTheMagazine(range);
    range.HoldFire(false);
    GameController::Instance()->ButtonPause();  // hides the HUD and stops the clock
    range.w.StepSeconds(1.0);
    ASSERT_FALSE(hud.gameObject().ActiveSelf());
    range.w.StepSeconds(2.0);
    EXPECT_EQ(gun.Munition(), 0);
    GameController::Instance()->ButtonResume();
    for (int frame = 0; frame < 300 && gun.Munition() == 0; ++frame) range.w.Step();
    EXPECT_EQ(gun.Munition(), gun.ReloadGun());
    EXPECT_NEAR(range.Now(), started + hud.CooldownTime(), 0.04f);
    EXPECT_FALSE(hud.IsReloading());
    EXPECT_FALSE(hud.cooldownBar->ActiveSelf());
}

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PlayerHUD, DeathRestartsTheLevel1Point4SecondsLaterFromTheSavedSpawnWithoutSaving) {
    ShootingRange range(0);
    SaveSystem::LocalData().lastChackPointPos = {-3.0f, 2.0f};
    SaveSystem::Save();
    const std::string saved = FileBytes(SaveSystem::SavePath());
    range.Begin();
    PlayerController& player = range.Player();
    const Ref<GameController> level = GameController::Instance();
    ASSERT_TRUE(level);

    // Where it dies, and with coins in hand that were never saved.
    player.transform().SetPosition({4.0f, -2.0f});
    SaveSystem::LocalData().numberOfCoins += 5;
    player.SetPlayerLife(0);
    range.w.Step();
    const float died = range.Now();
    while (range.Now() < died + 1.35f) range.w.Step();
    EXPECT_TRUE(level) << "not yet";
    EXPECT_TRUE(range.Hud().cooldownBar);
    while (range.Now() < died + 1.45f) range.w.Step();

    EXPECT_FALSE(level) << "the level was loaded again";
    ASSERT_NE(GameController::Instance(), nullptr);
    EXPECT_EQ(Scenes::ActiveName(), ShootingRange::kScene);
    const PlayerController& again = range.Player();
    EXPECT_EQ(again.PlayerLife(), 6);
    EXPECT_NEAR(again.transform().Position().x, -3.0f, 1e-4);
    EXPECT_NEAR(again.transform().Position().y, 2.0f, 1e-4);
    EXPECT_EQ(FileBytes(SaveSystem::SavePath()), saved) << "nothing was saved";
}

}  // namespace
}  // namespace vb::test
