#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ShootingRange.hpp"
#include "platform/render/Geometry.hpp"
#include "platform/render/SpriteLook.hpp"
#include "platform/ui/RectTransform.hpp"
#include "player/Ak47Bullet1.hpp"
#include "player/BoitoController.hpp"
#include "player/WeaponHolder.hpp"

namespace vb::test {
namespace {

constexpr float kFrame = static_cast<float>(TestWorld::kFrame);

TEST(PlayerWeapon, TheFirstShotLeavesAtOnceAndTheNextOnesAtTheRate) {
    ShootingRange range(0);
    range.Begin();
    PlayerWeapon& gun = range.Weapon();
    ASSERT_FLOAT_EQ(gun.fireRate, 0.2f);
    range.AimAtGunPlus({0, 3});  // straight up, away from the east wall

    range.HoldFire(true);
    std::vector<float> shots;
    int rounds = gun.Munition();
    const float pressed = range.Now();
    for (int frame = 0; frame < 75; ++frame) {
        range.w.Step();
        if (gun.Munition() < rounds) shots.push_back(range.Now());
        EXPECT_GE(gun.Munition(), rounds - 1) << "two rounds in one frame";
        rounds = gun.Munition();
    }
    ASSERT_GE(shots.size(), 5u);
    EXPECT_NEAR(shots.front(), pressed + kFrame, 1e-4) << "the first shot waits for nothing";
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const float gap = shots[i] - shots[i - 1];
        EXPECT_GT(gap, 0.2f - 1e-4f) << "shot " << i;
        EXPECT_LT(gap, 0.2f + kFrame + 1e-4f) << "shot " << i;
    }
    // Every shot left the muzzle along the aim.
    const std::vector<GameObject*> flying = range.Flying();
    ASSERT_FALSE(flying.empty());
    for (const GameObject* b : flying) {
        EXPECT_NEAR(b->transform().Rotation(), 90.0f, 0.5f);
        EXPECT_NEAR(b->transform().Position().x, gun.gunBarrel->transform().Position().x, 0.01f);
    }
}

TEST(PlayerWeapon, ReleasingTheButtonStopsTheShotSoundInTheSameFrame) {
    ShootingRange range(0);
    range.Begin();
    range.AimAtGunPlus({0, 3});
    range.HoldFire(true);
    range.w.Step();
    AudioSource& sound = range.ShotSource();
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_EQ(sound.clip.name, "fx/6");
    range.w.Step();  // the shot's sound lasts longer than these two frames
    EXPECT_TRUE(sound.IsPlaying());
    range.HoldFire(false);
    range.w.Step();
    EXPECT_FALSE(sound.IsPlaying());
}

TEST(PlayerWeapon, NoShotWhileTheClockIsNotAtNormalSpeed) {
    ShootingRange range(0);
    range.Begin();
    range.AimAtGunPlus({0, 3});
    const int rounds = range.Weapon().Munition();
    Time::SetTimeScale(0.5f);
    range.HoldFire(true);
    range.w.Step(10);
    EXPECT_EQ(range.Weapon().Munition(), rounds);
    EXPECT_TRUE(range.Flying().empty());
    Time::SetTimeScale(1.0f);
    range.w.Step();
    EXPECT_EQ(range.Weapon().Munition(), rounds - 1);
}

TEST(PlayerWeapon, AnExhaustedPoolStillCostsRounds) {
    ShootingRange range(0);
    range.Weapon().munition = 3;  // a pool of three
    range.Begin();
    PlayerWeapon& gun = range.Weapon();
    ASSERT_EQ(gun.pooledBullets.size(), 3u);
    for (const Ref<GameObject>& b : gun.pooledBullets) {
        auto* round = b->GetComponent<Ak47Bullet1>();
        round->bulletSpeed = 0.5f;  // all three stay in flight
        round->timeToBreak = 10.0f;
    }
    range.AimAtGunPlus({0, 3});
    range.HoldFire(true);
    range.w.StepSeconds(0.5);
    ASSERT_EQ(gun.Munition(), 0);
    ASSERT_EQ(range.Flying().size(), 3u);

    gun.SetMunition(3);
    std::vector<Vec2> before;
    for (const GameObject* b : range.Flying()) before.push_back(b->transform().Position());
    const float from = range.Now();
    range.w.StepSeconds(0.7);
    EXPECT_EQ(gun.Munition(), 0) << "three presses, three rounds";
    const std::vector<GameObject*> flying = range.Flying();
    ASSERT_EQ(flying.size(), 3u);
    // None went back to the muzzle: each flew on undisturbed.
    const float travelled = 0.5f * (range.Now() - from);
    for (std::size_t i = 0; i < flying.size(); ++i)
        EXPECT_NEAR((flying[i]->transform().Position() - before[i]).Length(), travelled, 0.02f);
}

// What sets the four guns apart, seen from the skins that carry them.
TEST(PlayerWeapon, EachSkinFiresItsOwnGunAndRoundAndKnowsItsGoldenBulletRate) {
    struct Case {
        int skin;
        const char* gun;
        const char* round;
        const char* sound;
        float goldenRate;
        float reloadTime;
    };
    const Case cases[] = {
        {0, "AK47Controller", "Ak47Bullet1", "fx/6", 0.14f, 1.5f},
        {1, "FamasController", "FamasBullet1", "fx/18", 0.11f, 1.5f},
        {2, "MCXController", "McxBullet1", "fx/19", 0.12f, 1.5f},
        {3, "BoitoController", "BoitoBullet1", "fx/17", 0.4f, BoitoController::kReloadTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        ShootingRange range(c.skin);
        range.Begin();
        PlayerWeapon& gun = range.Weapon();
        EXPECT_EQ(gun.TypeName(), c.gun);
        EXPECT_EQ(FindObjectsOfType<PlayerWeapon>().size(), 1u);
        EXPECT_FLOAT_EQ(range.Hud().CooldownTime(), c.reloadTime);
        ASSERT_FALSE(gun.pooledBullets.empty());
        EXPECT_EQ(gun.pooledBullets.size(), static_cast<std::size_t>(gun.Munition()));
        EXPECT_EQ(gun.pooledBullets.front()->Components().back()->TypeName(), c.round);

        range.AimAtGunPlus({0, 3});
        range.HoldFire(true);
        range.w.Step();
        EXPECT_EQ(range.ShotSource().clip.name, c.sound);
        EXPECT_TRUE(range.ShotSource().IsPlaying());
        range.HoldFire(false);

        const float rate = gun.fireRate;
        EXPECT_GT(rate, c.goldenRate) << "a golden bullet makes every gun faster";
        EXPECT_FLOAT_EQ(gun.GoldenBulletRate(), c.goldenRate);
        // The flag is the HUD's mark; only the power-up itself sets the rate.
        GameController::Instance()->SetCaughtGoldenBullet(true);
        range.w.Step();
        EXPECT_FLOAT_EQ(gun.fireRate, rate);
        EXPECT_TRUE(range.Hud().ammoBar[2]->ActiveSelf()) << "the golden-bullet mark";
    }
}

TEST(PlayerWeapon, OnMobileTheAimingJoystickIsTheTrigger) {
    ShootingRange range(0, /*mobile=*/true);
    range.Begin();
    PlayerWeapon& gun = range.Weapon();
    ASSERT_TRUE(gun.isMobile);
    ASSERT_TRUE(gun.shootJoystick);
    const int rounds = gun.Munition();
    range.w.Step(5);
    EXPECT_EQ(gun.Munition(), rounds) << "a joystick at rest fires nothing";

    // A thumb on the joystick, pushed up.
    const auto corners = gun.shootJoystick->GetComponent<RectTransform>()->ScreenCorners();
    const Vec2 middle = (corners[0] + corners[2]) * 0.5f;
    const float height = std::fabs(corners[2].y - corners[0].y);
    range.w.input().SetPointer(middle);
    range.w.Press(Key::Mouse0);
    range.w.Step();
    range.w.input().SetPointer(middle + Vec2{0, height * 0.4f});
    range.w.Step(2);  // the joystick follows the thumb after the frame's steps
    ASSERT_GT(gun.shootJoystick->Vertical(), 0.5f);
    EXPECT_EQ(gun.Munition(), rounds - 1);
    EXPECT_TRUE(range.ShotSource().IsPlaying());

    range.w.Release(Key::Mouse0);  // lets go: the joystick springs back
    range.w.Step(2);
    EXPECT_FALSE(range.ShotSource().IsPlaying());
    range.w.Step(20);
    EXPECT_EQ(gun.Munition(), rounds - 1);
}

// What a player sees of the gun: drawn on the side it aims at, turning about
// one point of the hand, its rounds leaving from the drawn muzzle.
TEST(PlayerWeapon, TheGunTurnsAboutTheHandAndFiresFromItsDrawnMuzzle) {
    ShootingRange range(0);
    range.Begin();
    const WeaponHolder& holder = *FindObjectOfType<WeaponHolder>();
    const SpriteLibrary looks = SpriteLibrary::Load();
    const Transform& player = range.Player().transform();
    std::optional<Vec2> hand;
    for (const float degrees : {0.0f, 180.0f, 45.0f, 135.0f, -135.0f, -30.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        const Vec2 aim = Vec2{1, 0}.Rotated(degrees);
        range.AimAt(holder.gun->transform().Position() + aim * 4.0f);
        range.w.Step();
        ASSERT_NEAR(Vec2::Dot(holder.GunDirection(), aim), 1.0f, 1e-3);
        const Transform& gun = holder.gun->transform();
        const SpriteLook* look = looks.Find(holder.gunRenderer->sprite);
        ASSERT_NE(look, nullptr);
        const Affine2D drawn = Affine2D::TRS(gun.Position(), gun.Rotation(), gun.LossyScale());

        // The gun turns about the same point of the hand, whatever the aim.
        if (!hand) hand = gun.Position() - player.Position();
        EXPECT_NEAR((gun.Position() - player.Position() - *hand).Length(), 0.0f, 1e-3);
        // Its body lies on the side it aims at, not across the player.
        const Vec2 middle = drawn.Apply(look->bounds.Center());
        EXPECT_GT(Vec2::Dot(middle - player.Position(), aim), 0.15f);
        // Rounds appear at the drawn muzzle: the far end of the barrel, which runs along the
        // look's x axis.
        const Vec2 muzzle = drawn.Apply({look->bounds.max.x, 0.0f});
        EXPECT_LT((holder.gunBarrel->transform().Position() - muzzle).Length(), 0.03f);
    }
}

// Walking right, the thumb aims and lets go again and again: the gun stays in
// the hand, aimed as it was last, wherever the player has walked to.
TEST(PlayerWeapon, OnMobileLettingGoOfTheAimKeepsTheGunInTheHandWhileWalking) {
    ShootingRange range(0, /*mobile=*/true);
    range.Begin();
    const WeaponHolder& holder = *FindObjectOfType<WeaponHolder>();
    Transform& gun = holder.gun->transform();
    const Vec2 inHand = gun.LocalPosition();
    const Vec2 muzzleFromPlayer =
        holder.gunBarrel->transform().Position() - range.Player().transform().Position();
    const auto corners =
        range.Weapon().shootJoystick->GetComponent<RectTransform>()->ScreenCorners();
    const Vec2 middle = (corners[0] + corners[2]) * 0.5f;
    const float width = std::fabs(corners[2].x - corners[0].x);
    Transform& player = range.Player().transform();
    const auto walk = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            player.SetPosition(player.Position() + Vec2{0.1f, 0});
            range.w.Step();
        }
    };
    for (int release = 0; release < 5; ++release) {
        range.w.input().SetPointer(middle);
        range.w.Press(Key::Mouse0);
        walk(1);
        range.w.input().SetPointer(middle + Vec2{width * 0.4f, 0});  // aims right
        walk(3);
        ASSERT_GT(range.Weapon().shootJoystick->Horizontal(), 0.5f);
        range.w.Release(Key::Mouse0);
        walk(3);
    }
    EXPECT_NEAR(gun.LocalPosition().x, inHand.x, 1e-4);
    EXPECT_NEAR(gun.LocalPosition().y, inHand.y, 1e-4);
    EXPECT_NEAR(holder.WeaponAngle(), 0.0f, 0.5f) << "the last aim stays";
    const Vec2 muzzle = holder.gunBarrel->transform().Position() - player.Position();
    EXPECT_NEAR(muzzle.x, muzzleFromPlayer.x, 1e-3);
    EXPECT_NEAR(muzzle.y, muzzleFromPlayer.y, 1e-3);
}

}  // namespace
}  // namespace vb::test
