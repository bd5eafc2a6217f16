#include <gtest/gtest.h>

#include <cmath>

#include "ArmedYard.hpp"
#include "enemies/EnemyBase.hpp"
#include "enemies/SecurityBullet1.hpp"
#include "enemies/SecurityController.hpp"

namespace vb::test {
namespace {

class SecurityYard : public ArmedYard {
  protected:
    SecurityController& MakeGuard(Vec2 at) { return Make<SecurityController>("SecurityGuard", at); }
    static GlockController& Glock(SecurityController& guard) { return *guard._glockController; }
    static Transform& Gun(SecurityController& guard) { return Glock(guard).gun->transform(); }
    // Every round of the guard's pool, tuned alike.
    static void TuneRounds(SecurityController& guard, float speed, float timeToBreak) {
        for (auto& round : Glock(guard).pooledBullets) {
            auto* r = round->GetComponent<SecurityBullet1>();
            r->speed = speed;
            r->timeToBreak = timeToBreak;
        }
    }
};

TEST_F(SecurityYard, AimsMirroredPast90DegreesAndBehindTheBodyWhenAimingUp) {
    struct Case {
        float degrees;
        float scaleY;
        float localX;
        int order;
    };
    const Case cases[] = {{100, -1, 7.588f, -1},
                          {160, -1, 7.588f, 1},
                          {45, 1, 7.839f, -1},
                          {-30, 1, 7.839f, 1},
                          {-120, -1, 7.588f, 1}};
    for (const Case& c : cases) {
        SecurityController& guard = MakeGuard({-10, 0});
        Step();
        // Near enough that the guard stands (within its stopping distance): no
        // inner bound, unlike the cop.
        const float radians = c.degrees / 57.29578f;
        PlacePlayer(Gun(guard).Position() + Vec2{std::cos(radians), std::sin(radians)} * 1.2f);
        Step(2);
        ASSERT_FALSE(guard.randomMove) << c.degrees;
        GlockController& glock = Glock(guard);
        EXPECT_TRUE(glock.CanShoot());
        EXPECT_NEAR(glock.weaponAngle, c.degrees, 1.5f) << c.degrees;
        EXPECT_NEAR(Gun(guard).Rotation(), c.degrees, 1.5f) << c.degrees;
        EXPECT_EQ(Gun(guard).LocalScale(), Vec2(1, c.scaleY)) << c.degrees;
        EXPECT_FLOAT_EQ(Gun(guard).LocalPosition().x, c.localX) << c.degrees;
        EXPECT_EQ(glock.gunRenderer->sortingOrder, c.order) << c.degrees;
        EXPECT_NEAR(glock.GunDirection().x, std::cos(glock.weaponAngle / 57.29578f), 1e-4);
        // The body faces where the pistol aims.
        Animator& body = *guard.bodyAnimator;
        EXPECT_FLOAT_EQ(body.GetFloat("IdleX"), glock.GunDirection().x) << c.degrees;
        EXPECT_FLOAT_EQ(body.GetFloat("IdleY"), glock.GunDirection().y) << c.degrees;
        EXPECT_EQ(body.GetFloat("Speed"), 0.0f);
        EXPECT_FLOAT_EQ(guard.visionRadius, 29.0f);
        Destroy(guard.gameObject());
        PlacePlayer({-25, 0});
        Step();
    }
}

TEST_F(SecurityYard, AWanderingGuardCarriesThePistolLevelOnTheSideItWalks) {
    SecurityController& guard = MakeGuard({0, 0});
    Step();
    GlockController& glock = Glock(guard);
    guard.moveDraw = 8;  // up and left
    Step();
    EXPECT_FALSE(glock.CanShoot());
    EXPECT_EQ(glock.gunRenderer->sortingOrder, -1);
    EXPECT_EQ(Gun(guard).LocalScale(), Vec2(-1, 1));
    EXPECT_FLOAT_EQ(Gun(guard).LocalPosition().x, 7.588f);
    EXPECT_EQ(Gun(guard).LocalRotation(), 0.0f);
    // Standing still keeps the pose of the last walk.
    guard.moveDraw = 0;
    Step(3);
    EXPECT_EQ(glock.gunRenderer->sortingOrder, -1);
    EXPECT_EQ(Gun(guard).LocalScale(), Vec2(-1, 1));
    // Walking right brings it round to the front, on the right.
    guard.moveDraw = 1;
    Step();
    EXPECT_EQ(glock.gunRenderer->sortingOrder, 1);
    EXPECT_EQ(Gun(guard).LocalScale(), Vec2(1, 1));
    EXPECT_FLOAT_EQ(Gun(guard).LocalPosition().x, 7.839f);
}

TEST_F(SecurityYard, FiresAtItsRateWhileAPooledRoundIsFreeAndAgainOnceOneComesBack) {
    SecurityController& guard = MakeGuard({-20, 0});
    Step();
    GlockController& glock = Glock(guard);
    ASSERT_EQ(glock.pooledBullets.size(), 5u);
    glock.fireRate = 0.1f;
    // Rounds that hang in the air, so that the pool runs dry.
    TuneRounds(guard, 0.0f, 1.0f);
    PlacePlayer({-17, 0});
    Step();
    const int shots = SoundsPlayed(Fx::PistolShot);
    EXPECT_EQ(CountActive("SecurityBullet1"), 1);
    Seconds(0.25);  // shots at 0.1 s and 0.2 s more
    EXPECT_EQ(CountActive("SecurityBullet1"), 3);
    Seconds(0.5);
    EXPECT_EQ(CountActive("SecurityBullet1"), 5);
    EXPECT_EQ(SoundsPlayed(Fx::PistolShot) - shots, 4);  // the pool is dry: no sound, no shot
    const float held = glock.NextFireTime();
    Step(5);
    EXPECT_EQ(glock.NextFireTime(), held);  // not advanced while nothing is free
    // The first round goes back 1 s after it left, and leaves again at once.
    Seconds(0.2);
    EXPECT_EQ(CountActive("SecurityBullet1"), 5);
    EXPECT_GT(glock.NextFireTime(), held);
    EXPECT_EQ(SoundsPlayed(Fx::PistolShot) - shots, 5);
}

TEST_F(SecurityYard, RoundsEndOnTheWallAndOnThePlayerAndOnlyThePlayerIsHurt) {
    // Behind the wall: the rounds stop on it and the player keeps its life.
    SecurityController& guard = MakeGuard({8, 3});
    guard.visionRadius = 10.0f;
    PlacePlayer({14, 3});
    Step();
    guard.agent->speed = 0.0f;  // stays on its side of the wall
    TuneRounds(guard, 9.0f, 5.0f);
    const int life = player->PlayerLife();
    Seconds(0.4);
    EXPECT_FALSE(guard.randomMove);
    EXPECT_EQ(CountActive("SecurityBullet1"), 0);  // each ended on the wall
    EXPECT_GE(SoundsPlayed(Fx::PistolShot), 1);
    EXPECT_EQ(player->PlayerLife(), life);

    // In the open: the round ends on the player and costs a life point.
    Destroy(guard.gameObject());
    SecurityController& open = MakeGuard({-20, 0});
    PlacePlayer({-16, 0});
    Step();
    TuneRounds(open, 9.0f, 5.0f);
    for (auto& round : Glock(open).pooledBullets)
        round->GetComponent<SecurityBullet1>()->damage = 2;
    Seconds(0.6);  // one shot: the next is 0.9 s after the first
    EXPECT_EQ(player->PlayerLife(), life - 2);
    EXPECT_EQ(CountActive("SecurityBullet1"), 0);
    EXPECT_TRUE(player->tookDamage);
}

}  // namespace
}  // namespace vb::test
