#include <gtest/gtest.h>

#include <cmath>

#include "ArmedYard.hpp"
#include "enemies/ArmedCameraBullet1.hpp"
#include "enemies/ArmedCameraController.hpp"
#include "enemies/LaserGun.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "services/SaveSystem.hpp"

namespace vb::test {
namespace {

// The traps from their real templates, in the yard whose wall spans x 10 to
// 12 and y -3 to 7; the yard's own walls stand at y -7 and 7.
class TrapYard : public ArmedYard {
  protected:
    ArmedCameraController& MakeCamera(Vec2 at, float rotation = 0.0f) {
        GameObject& o = Instantiate(TemplateRef{"ArmedCamera"}, at, rotation);
        return *o.GetComponent<ArmedCameraController>();
    }
    LaserGun& MakeLaser(Vec2 at, float rotation) {
        GameObject& o = Instantiate(TemplateRef{"LaserGun"}, at, rotation);
        return *o.GetComponent<LaserGun>();
    }
    // Rounds that hang where they leave, for a long time: the pool runs dry.
    static void HangRounds(ArmedCameraController& camera) {
        for (auto& round : camera.pooledBullets) {
            auto* r = round->GetComponent<ArmedCameraBullet1>();
            r->bulletSpeed = 0.0f;
            r->timeToBreak = 100.0f;
        }
    }
    static Transform& Head(ArmedCameraController& camera) {
        return camera.cameraObject->transform();
    }
};

TEST_F(TrapYard, TheCameraFollowsThePlayerOnlyInsideItsDetectionArea) {
    ArmedCameraController& camera = MakeCamera({0, 0}, 30.0f);
    Step(2);
    EXPECT_FALSE(camera.detectPlayer);
    EXPECT_FALSE(camera.isWatchingPlayer);
    EXPECT_EQ(Head(camera).LocalRotation(), 0.0f);
    EXPECT_EQ(SoundsPlayed(Fx::ArmedCameraShot), 0);

    struct Case {
        Vec2 at;
        bool watched;
    };
    // The template's area has a radius of 5.
    const Case cases[] = {
        {{3, 2}, true}, {{-2, -4}, true}, {{0, 5.6f}, false}, {{-4.5f, 0}, true}, {{7, -1}, false}};
    for (const Case& c : cases) {
        PlacePlayer(c.at);
        Step(3);
        EXPECT_EQ(camera.detectPlayer, c.watched) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(camera.isWatchingPlayer, c.watched);
        EXPECT_EQ(camera.cameraRend->flipX, c.watched);
        EXPECT_EQ(camera.cameraRend->flipY, c.watched);
        EXPECT_EQ(camera._cameraAnimator->GetBool("isWatchingPlayer"), c.watched);
        const Vec2 toPlayer = player->transform().Position() - camera.transform().Position();
        if (c.watched) {
            // Its up axis points at the player; the animator gets the raw offset.
            EXPECT_NEAR(Vec2::Angle(Head(camera).Up(), toPlayer), 0.0f, 0.5f);
            EXPECT_FLOAT_EQ(camera._cameraAnimator->GetFloat("WatchingX"), toPlayer.x);
            EXPECT_FLOAT_EQ(camera._cameraAnimator->GetFloat("WatchingY"), toPlayer.y);
        } else {
            // Back at rest on its turned mount.
            EXPECT_EQ(Head(camera).LocalRotation(), 0.0f);
            EXPECT_NEAR(Head(camera).Rotation(), 30.0f, 1e-3);
        }
    }
}

TEST_F(TrapYard, AfterAShotTheCameraWaitsFireRateAndWithAnEmptyPoolItsInverse) {
    ArmedCameraController& camera = MakeCamera({-15, 0});
    camera.fireRate = 2.0f;
    Step();
    ASSERT_EQ(camera.pooledBullets.size(), 3u);  // the template's munition
    EXPECT_FALSE(camera.detectPlayer);
    HangRounds(camera);
    PlacePlayer({-12, 0});
    Step(2);
    const Fx shot = Fx::ArmedCameraShot;
    EXPECT_EQ(SoundsPlayed(shot), 1);
    EXPECT_EQ(CountActive("ArmedCameraBullet1"), 1);
    Seconds(1.9);
    EXPECT_EQ(SoundsPlayed(shot), 1);
    Seconds(0.2);  // 2 s after the first
    EXPECT_EQ(CountActive("ArmedCameraBullet1"), 2);
    Seconds(2.0);
    EXPECT_EQ(CountActive("ArmedCameraBullet1"), 3);
    EXPECT_EQ(SoundsPlayed(shot), 3);
    // Dry: the next try comes 2 s later and then one every 0.5 s, each with its sound.
    Seconds(2.0);
    EXPECT_EQ(SoundsPlayed(shot), 4);
    Seconds(1.0);
    EXPECT_EQ(SoundsPlayed(shot), 6);
    EXPECT_EQ(CountActive("ArmedCameraBullet1"), 3);
}

TEST_F(TrapYard, CameraRoundsPassThroughWallsAndEndOnThePlayer) {
    ArmedCameraController& camera = MakeCamera({8.5f, 3});
    PlacePlayer({13, 3});  // beyond the wall, within the area
    Step();
    for (auto& round : camera.pooledBullets) round->GetComponent<ArmedCameraBullet1>()->damage = 2;
    const int life = player->PlayerLife();
    Seconds(1.2);  // 4.5 units at 6 a second
    EXPECT_TRUE(camera.detectPlayer);
    EXPECT_EQ(player->PlayerLife(), life - 2);
    EXPECT_EQ(CountActive("ArmedCameraBullet1"), 0);

    // Out of the area, a round in flight runs out its time and goes back.
    PlacePlayer({-25, 0});
    Seconds(2.6);
    EXPECT_FALSE(camera.isWatchingPlayer);
    EXPECT_EQ(CountActive("ArmedCameraBullet1"), 0);
    EXPECT_EQ(player->PlayerLife(), life - 2);
}

TEST_F(TrapYard, TheBeamEndsJustPastTheFirstThingInRangeOrAtItsFullRange) {
    struct Case {
        Vec2 at;
        float rotation;
        float range;
        Vec2 end;
    };
    const Case cases[] = {
        {{7, 0}, 0, 30, {10.1f, 0}},       // the wall 3 units away
        {{0, 0}, 0, 8, {8, 0}},            // nothing within its range
        {{11, -5}, 90, 30, {11, -2.9f}},   // up into the wall's foot
        {{-20, 2}, 180, 30, {-31.1f, 2}},  // the yard's own wall
    };
    for (const Case& c : cases) {
        LaserGun& laser = MakeLaser(c.at, c.rotation);
        laser.maxRayDistance = c.range;
        Step(2);
        const LineRenderer& beam = *laser.lineOfSight;
        ASSERT_EQ(beam.PositionCount(), 2) << c.at.x;
        EXPECT_NEAR(Vec2::Distance(beam.GetPosition(0), c.at), 0.0f, 1e-4);
        EXPECT_NEAR(Vec2::Distance(beam.GetPosition(1), c.end), 0.0f, 1e-3) << c.at.x;
        Destroy(laser.gameObject());
        Step();
    }
}

TEST_F(TrapYard, EndEffectsFollowTheirOwnRayAndPassesRepeatTheBeamsEnd) {
    LaserGun& laser = MakeLaser({0, 0}, 0);
    laser.maxRayDistance = 8;
    Step(2);
    // The effect ray has no range: it finds the wall beyond the beam's end.
    EXPECT_NEAR(Vec2::Distance(laser.endVFX->transform().Position(), {10, 0}), 0.0f, 1e-3);
    EXPECT_NEAR(laser.length, 10.0f, 1e-3);
    EXPECT_NEAR(laser.laserEndRotation, 180.0f, 1e-3);  // straight into it
    EXPECT_EQ(laser.startVFX->transform().Position(), Vec2(0, 0));

    laser.reflections = 3;
    Step();
    EXPECT_EQ(laser.lineOfSight->PositionCount(), 2);  // no hit: the first pass ends it
    laser.maxRayDistance = 30;
    Step();
    ASSERT_EQ(laser.lineOfSight->PositionCount(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(Vec2::Distance(laser.lineOfSight->GetPosition(i), {10.1f, 0}), 0.0f, 1e-3);

    laser.reflections = 0;
    Step();
    EXPECT_EQ(laser.lineOfSight->PositionCount(), 1);
}

TEST_F(TrapYard, TheBeamHurtsAsThePlayersDamageWindowAllowsAndNeverTheDead) {
    // Straight down across the yard, to its wall at y -7.
    LaserGun& laser = MakeLaser({-5, 3}, -90);
    laser.damage = 1;
    Step();
    player->playerLife = 3;
    PlacePlayer({-5, 0});
    Step();
    EXPECT_EQ(player->PlayerLife(), 2);
    EXPECT_TRUE(player->tookDamage);
    EXPECT_GE(SoundsPlayed(Fx::PlayerKilled), 1);
    // The beam ends on the player.
    EXPECT_GT(laser.lineOfSight->GetPosition(1).y, -1.0f);
    Seconds(0.2);  // within the window: still 2
    EXPECT_EQ(player->PlayerLife(), 2);
    Seconds(0.2);
    EXPECT_EQ(player->PlayerLife(), 1);

    // Stepping out ends it; a short touch later costs one point.
    PlacePlayer({-8, 0});
    Seconds(0.5);
    EXPECT_EQ(player->PlayerLife(), 1);
    PlacePlayer({-5, 0});
    Step();
    PlacePlayer({-8, 0});
    Seconds(0.35);
    EXPECT_EQ(player->PlayerLife(), 0);
    EXPECT_TRUE(player->isDeath);

    // Dead where it stood in the beam: the beam passes on to the wall and
    // neither hurts nor sounds again (until the floor restarts, 1.4 s on).
    PlacePlayer({-5, 0});
    Step(2);
    const int sounds = SoundsPlayed(Fx::PlayerKilled);
    Seconds(0.6);
    EXPECT_EQ(player->PlayerLife(), 0);
    EXPECT_EQ(SoundsPlayed(Fx::PlayerKilled), sounds);
    EXPECT_NEAR(laser.lineOfSight->GetPosition(1).y, -7.1f, 1e-3);
}

TEST_F(TrapYard, ALivingPlayerInTheBeamIsNotKilled) {
    // The beam calls the death step after each hit; it must not end a player with life left.
    MakeLaser({-5, 3}, -90);
    Step();
    PlacePlayer({-5, 0});
    Step(3);
    EXPECT_GT(player->PlayerLife(), 0);
    EXPECT_FALSE(player->isDeath);
    EXPECT_TRUE(player->_playerBoxCollider->Enabled());
}

TEST_F(TrapYard, BeamMaterialFollowsThePostProcessingSettingAndTheHumThePlayer) {
    LaserGun& a = MakeLaser({-5, 3}, -90);
    LaserGun& b = MakeLaser({5, 3}, -90);
    SaveSystem::LocalData().togglePost = false;
    Step(2);
    EXPECT_EQ(a.lineOfSight->SharedMaterial(), a.laserLine1);
    SaveSystem::LocalData().togglePost = true;
    Step();
    for (LaserGun* laser : {&a, &b}) {
        EXPECT_EQ(laser->lineOfSight->SharedMaterial(), laser->laserLine2);
        EXPECT_NE(laser->laserLine1, laser->laserLine2);
    }

    // The hum plays while the player is in the gun's area.
    PlacePlayer({-6.2f, 1.5f});  // beside the beam, near the gun
    Step(2);
    EXPECT_TRUE(a.audioLaser->IsPlaying());
    EXPECT_EQ(a.audioLaser->clip.name, "fx/50");
    EXPECT_FALSE(b.audioLaser->IsPlaying());
    PlacePlayer({-20, 0});
    Step(2);
    EXPECT_FALSE(a.audioLaser->IsPlaying());
}

}  // namespace
}  // namespace vb::test
