/*
 * Sets off the boss's mini gun, missiles and kick in the loaded vault and checks their timing,
 * damage, sounds and reuse of pooled objects. The boss's own behaviour is off, so what happens is
 * what the test started. Some tests start a weapon through its controller and watch its pool frame
 * by frame; others take the pool's front object, place it and switch it on themselves. Game time
 * moves on through Step and Seconds, and the player cannot be hurt until a test allows it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BossVault.hpp"
#include "boss/BallisticMissile1.hpp"
#include "boss/CrackController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "session/CameraShakeController.hpp"
#include "session/ShockWaveManager.hpp"

namespace vb::test {
namespace {

// Counts the objects now in use: a pool keeps its size, and an object is out while its own active
// flag is set.
int Active(const std::vector<Ref<GameObject>>& pool) {
    return static_cast<int>(std::count_if(
        pool.begin(), pool.end(), [](const Ref<GameObject>& o) { return o->ActiveSelf(); }));
}

class BossWeapons : public BossVault {
  protected:
    // Enter comes first, as it loads the floor and finds the player that the later lines use. A
    // test that measures damage has to make the player vulnerable again.
    void SetUp() override {
        Enter();
        QuietBoss();
        player->SetIsVulnerable(false);  // no death, no reload of the floor
        PlacePlayer({0.0f, 8.0f});
        Step();
    }
};

// A shot is noticed as a rise in the number of active rounds from one frame to the next, and its
// time is taken from the moment the gun was switched on.
TEST_F(BossWeapons, TheMiniGunSpraysOnlyAfterItsWindUpAndUntilItsTimeAtItsRate) {
    MiniGun().fireRate = 0.1f;
    MiniGun().shootTime = 3.0f;
    const float start = Time::GameTime();
    MiniGun().SetCanShoot(true);
    std::vector<float> shots;
    int before = 0;
    while (Time::GameTime() - start < 3.5f) {
        Step();
        const int now = Active(MiniGun().pooledBullets);
        if (now > before) shots.push_back(Time::GameTime() - start);
        before = now;
    }
    ASSERT_FALSE(shots.empty());
    // The wind-up lasts 1.3 seconds; the small margin here and below absorbs float rounding.
    EXPECT_GE(shots.front(), 1.3f - 1e-3f);
    EXPECT_LE(shots.back(), 3.0f + 1e-3f);
    // A round that starts on the frame another ends leaves the count unchanged and goes unnoticed.
    // That can only widen a gap, so a lower limit on the gaps still holds.
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 0.1f - 1e-3f);
    // From 1.3 to 3.0 seconds at one round per 0.1 there is room for about 17; asking for 15
    // allows for frame steps and unnoticed shots.
    EXPECT_GE(shots.size(), 15u);
    EXPECT_FALSE(MiniGun().CanShoot());
    EXPECT_FALSE(MiniGun().shooting);
}

// A dead player is no target: the gun winds down at once, its loop stops and
// no more rounds come.
TEST_F(BossWeapons, TheMiniGunGoesIdleAndQuietWhenThePlayerDies) {
    MiniGun().fireRate = 0.1f;
    MiniGun().shootTime = 8.0f;
    MiniGun().SetCanShoot(true);
    // Past the 1.3 second wind-up and far from the 8 second end, so whatever stops the gun next is
    // the player's death.
    Seconds(1.6);
    AudioSource& gun = *At("Places/Boss01/Sounds/MiniGun").GetComponent<AudioSource>();
    ASSERT_TRUE(MiniGun().shooting);
    ASSERT_TRUE(gun.IsPlaying());
    player->SetPlayerLife(0);
    Step(2);
    EXPECT_FALSE(MiniGun().shooting);
    EXPECT_FALSE(MiniGun().CanShoot());
    EXPECT_FALSE(gun.IsPlaying());
    // The next fire time stands in for a count of rounds: if it has not moved half a second later,
    // none was fired.
    const float next = MiniGun().nextFireTime;
    Seconds(0.5);
    EXPECT_EQ(MiniGun().nextFireTime, next) << "no round after the player died";
    EXPECT_FALSE(gun.IsPlaying());
}

TEST_F(BossWeapons, NeverMoreThanTwentyFiveRoundsAreOutAndAFullPoolKeepsTheFireTime) {
    ASSERT_EQ(MiniGun().pooledBullets.size(), 25u);
    // Without speed the rounds stay where they start and reach no wall, so they pile up until the
    // pool is used up.
    for (const auto& round : MiniGun().pooledBullets)
        round->GetComponent<MiniGunBullet1>()->speed = 0.0f;
    MiniGun().fireRate = 0.0f;
    MiniGun().shootTime = 10.0f;
    MiniGun().SetCanShoot(true);
    Seconds(1.3);
    int most = 0;
    // With no wait between rounds, 40 frames are enough to bring out all 25 even at one a frame.
    for (int i = 0; i < 40; ++i) {
        Step();
        most = std::max(most, Active(MiniGun().pooledBullets));
    }
    EXPECT_EQ(most, 25);
    // With every round out there is none to fire, and the fire time must not move on as if one had
    // gone.
    const float held = MiniGun().nextFireTime;
    Step(3);
    EXPECT_EQ(MiniGun().nextFireTime, held);
}

TEST_F(BossWeapons, MiniGunRoundsEndOnTheWallsAndHurtOnlyWhenTheyReachThePlayer) {
    PlacePlayer({0.0f, 11.5f});  // up the corridor: the walls beside it stand in the way
    Step();
    GameObject& round = *MiniGun().pooledBullets.front();
    round.transform().SetPosition({10.0f, 0.0f});
    round.SetActive(true);
    Seconds(1.5);  // well inside its time to break
    EXPECT_FALSE(round.ActiveSelf());
    EXPECT_EQ(player->PlayerLife(), 6);
    // A clear line: it reaches the player and hurts.
    player->SetIsVulnerable(true);
    // The same round is used again, now 5.5 units straight below the player. One hit takes the
    // life from 6 to 5.
    round.transform().SetPosition({0.0f, 6.0f});
    round.SetActive(true);
    Seconds(1.0);
    EXPECT_FALSE(round.ActiveSelf());
    EXPECT_EQ(player->PlayerLife(), 5);
}

TEST_F(BossWeapons, TheRightBarrelJoinsOnlyPointEightSecondsIntoTheFiring) {
    struct Case {
        float shootTime;
        bool right;
    };
    for (const Case c : {Case{2.0f, false}, Case{3.0f, true}}) {
        Launcher().fireRate = 0.3f;
        Launcher().shootTime = c.shootTime;
        // Both cases run on the same launcher, so its timers go back to zero; what the first run
        // counted must not bring the right barrel in early in the second.
        Launcher().SetTimeCount(0.0f);
        Launcher().SetShootRightTimeCount(0.0f);
        Launcher().SetCanShoot(true);
        // Read once per case, since the quiet boss does not carry its barrels about.
        const float leftX = At("Places/Boss01/BarrelLeft").transform().Position().x;
        const float rightX = At("Places/Boss01/BarrelRight").transform().Position().x;
        // Holds each missile's active state from the frame before. A launch is a change from
        // inactive to active, so a missile that is used again counts again.
        std::vector<bool> seen(Launcher().pooledBullets.size(), false);
        int lefts = 0, rights = 0;
        // Four seconds at 60 frames a second, which outlasts the longer case of 3.
        for (int frame = 0; frame < 60 * 4; ++frame) {
            Step();
            for (std::size_t i = 0; i < seen.size(); ++i) {
                GameObject& m = *Launcher().pooledBullets[i];
                if (m.ActiveSelf() && !seen[i]) {
                    const float x = m.transform().Position().x;
                    // The barrel is told by the missile's x on the first frame it is seen, to
                    // within 0.001; each comparison adds 1 or 0.
                    lefts += std::abs(x - leftX) < 1e-3f;
                    rights += std::abs(x - rightX) < 1e-3f;
                }
                seen[i] = m.ActiveSelf();
            }
        }
        EXPECT_GT(lefts, 0) << c.shootTime;
        EXPECT_EQ(rights > 0, c.right) << c.shootTime;
        EXPECT_FALSE(Launcher().CanShoot());
        Seconds(3.0);  // every missile down before the next case
    }
}

TEST_F(BossWeapons, PausingSilencesTheGunAndTheBoostAndResumingBringsThemBack) {
    MiniGun().shootTime = 8.0f;
    MiniGun().SetCanShoot(true);
    Launcher().shootTime = 8.0f;
    Launcher().SetCanShoot(true);
    Seconds(1.6);
    AudioSource& gun = *At("Places/Boss01/Sounds/MiniGun").GetComponent<AudioSource>();
    AudioSource& boost = *At("Places/Boss01/Sounds/Boost").GetComponent<AudioSource>();
    ASSERT_TRUE(gun.IsPlaying());
    ASSERT_TRUE(boost.IsPlaying());
    // Counts starts, not frames of playing: one start each so far, and a second after the pause
    // because resuming starts the sound anew.
    EXPECT_EQ(SoundsPlayed(Fx::MiniGun), 1);
    EXPECT_EQ(SoundsPlayed(Fx::MissileBoost), 1);
    Time::SetTimeScale(0.0f);
    Step(3);
    EXPECT_FALSE(gun.IsPlaying());
    EXPECT_FALSE(boost.IsPlaying());
    Time::SetTimeScale(1.0f);
    Step(2);
    EXPECT_TRUE(gun.IsPlaying());
    EXPECT_TRUE(boost.IsPlaying());
    EXPECT_EQ(SoundsPlayed(Fx::MiniGun), 2);
    EXPECT_EQ(SoundsPlayed(Fx::MissileBoost), 2);
}

TEST_F(BossWeapons, AMissileThatTouchesAWallBurstsThereOnceAndHurtsAPlayerInItsBlastOnce) {
    player->SetIsVulnerable(true);
    PlacePlayer({0.5f, 10.6f});  // just inside the corridor's mouth
    Step();
    GameObject& object = *Launcher().pooledBullets.front();
    BallisticMissile1& missile = *object.GetComponent<BallisticMissile1>();
    // Kept because the missile's initial speed is replaced once it has been put away, as checked
    // at the end.
    const float firstSpeed = missile.initialSpeed;
    object.transform().SetPosition({3.0f, 8.0f});
    object.SetActive(true);
    int frames = 0;
    while (!missile.missileExploded && ++frames < 120) Step();
    ASSERT_TRUE(missile.missileExploded);
    EXPECT_GT(object.transform().Position().x, 0.9f) << "it burst on the wall, not on the player";
    EXPECT_EQ(SoundsPlayed(Fx::MissileExplosion), 1);
    // Taken while the bang is fresh, so that this very sound can be followed in the recorder after
    // the missile is inactive.
    const VoiceId bang = missile._ExplosionSound->Voice();
    EXPECT_TRUE(missile._ballisticMissileAnim->GetBool("Kaboom"));
    auto* shake = FindObjectOfType<CameraShakeController>();
    auto* wave = FindObjectOfType<ShockWaveManager>();
    ASSERT_TRUE(shake && wave);
    EXPECT_GT(shake->timer, 0.0f);
    EXPECT_TRUE(wave->WaveRunning());
    missile.Explode();  // a second touch changes nothing
    Step(3);
    EXPECT_EQ(SoundsPlayed(Fx::MissileExplosion), 1);
    EXPECT_EQ(player->PlayerLife(), 5);
    Seconds(0.6);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_FALSE(wave->WaveRunning());
    // The missile goes back to the pool with its final speed as its initial speed, and with its
    // burst and hit flags cleared for the next launch.
    EXPECT_FLOAT_EQ(missile.initialSpeed, missile.finalSpeed);
    EXPECT_NE(missile.finalSpeed, firstSpeed);
    EXPECT_FALSE(missile.missileExploded);
    EXPECT_FALSE(missile.alreadyHit);
    EXPECT_EQ(player->PlayerLife(), 5);

    // The bang is heard whole, though the missile was put away before its end.
    auto& audio = world.w.engine.GetSystem<AudioSystem>();
    EXPECT_EQ(audio.Recorder()->EventsOf(bang).back().kind, SoundEvent::Kind::Play);
    // Waiting the clip's full length from here is more than enough, as part of it has already
    // played.
    Seconds(missile._ExplosionSound->clip.Length());
    EXPECT_EQ(audio.Recorder()->EventsOf(bang).back().kind, SoundEvent::Kind::Release);
}

// A missile homes on the player for its chase time, then flies on straight
// wherever the player goes.
TEST_F(BossWeapons, AMissileHomesOnlyForItsChaseTimeThenFliesStraightOn) {
    GameObject& object = *Launcher().pooledBullets.front();
    BallisticMissile1& missile = *object.GetComponent<BallisticMissile1>();
    Rigidbody2D& body = *missile._ballisticMissileRb;
    PlacePlayer({0.0f, 9.0f});
    object.transform().SetPosition({0.0f, -11.0f});
    object.SetActive(true);
    Seconds(0.5);
    EXPECT_GT(body.Velocity().y, 6.0f) << "away it goes, at the player";
    PlacePlayer({16.0f, 9.0f});
    Seconds(0.5);
    EXPECT_GT(body.Velocity().x, 1.0f) << "it turned after the player";
    while (missile.timeCount < missile.chaseTime + 0.05f) Step();
    ASSERT_FALSE(missile.missileExploded);
    const Vec2 heading = body.Velocity();
    const Vec2 from = object.transform().Position();
    PlacePlayer({-16.0f, 9.0f});
    Seconds(0.5);
    ASSERT_FALSE(missile.missileExploded);
    // Comparing whole velocities catches a change of speed as well as a turn, though the player is
    // now on the other side.
    EXPECT_LT((body.Velocity() - heading).Length(), 1e-3f) << "no more homing";
    const Vec2 flown = object.transform().Position() - from;
    EXPECT_GT(Vec2::Dot(flown.Normalized(), heading.Normalized()), 0.999f) << "straight on";
}

// Its blast reaches only as far as its radius: a player's edge just inside is
// hurt once, one just outside is not.
TEST_F(BossWeapons, AMissilesBlastHurtsOnlyInsideItsRadius) {
    player->SetIsVulnerable(true);
    GameObject& object = *Launcher().pooledBullets.front();
    BallisticMissile1& missile = *object.GetComponent<BallisticMissile1>();
    // Half the player's width, because the gap is measured to the player's side and not to the
    // centre.
    const float body = player->GetComponent<BoxCollider2D>()->Size().x / 2;
    struct Case {
        float gap;  // from the blast's edge to the player's side
        bool hurt;
    };
    for (const Case c : {Case{-0.05f, true}, Case{0.05f, false}, Case{3.0f, false}}) {
        SCOPED_TRACE(c.gap);
        PlacePlayer({8.0f, -6.0f});
        Seconds(0.5);  // past the player's damage window
        const int life = player->PlayerLife();
        // The missile is put to the player's left. With a gap of -0.05 the centres are radius plus
        // half width less 0.05 apart, so the player's near side lies 0.05 inside the blast.
        object.transform().SetPosition({8.0f - (missile.areaToApplyDamage + body + c.gap), -6.0f});
        object.SetActive(true);
        // Set off by hand where it stands, so that no flight alters the distance.
        missile.Explode();
        Step(2);
        EXPECT_EQ(player->PlayerLife(), life - (c.hurt ? missile.damage : 0));
        // Time for the missile to put itself away, since the next case uses the same one.
        Seconds(0.7);
        EXPECT_FALSE(object.ActiveSelf());
    }
}

TEST_F(BossWeapons, AKickCracksTheFloorAndHurtsAPlayerStandingInItOncePerKick) {
    player->SetIsVulnerable(true);
    const Vec2 boss = BossObject().transform().Position();
    PlacePlayer(boss + Vec2{1.6f, -1.2f});
    Step();
    GameObject& crack = At("Places/Boss01/Crack");
    for (int kick = 1; kick <= 2; ++kick) {
        Kick().Kick();
        EXPECT_TRUE(Kick().Stepping());
        EXPECT_TRUE(crack.ActiveSelf());
        EXPECT_EQ(Boss().bossRend->SharedMaterial()->Name(), "BossKick");
        Seconds(0.95);
        // Each kick costs 2 lives: 4 are left after the first and 2 after the second, though the
        // player stands in the crack throughout.
        EXPECT_EQ(player->PlayerLife(), 6 - 2 * kick) << "kick " << kick;
        // Brings the time since the kick to 1.05 seconds, by when the step is over, the crack
        // hidden and the boss's usual look back.
        Seconds(0.1);
        EXPECT_FALSE(Kick().Stepping());
        EXPECT_FALSE(crack.ActiveSelf());
        EXPECT_EQ(Boss().bossRend->SharedMaterial()->Name(), "Boss");
        Seconds(0.3);
    }
    EXPECT_EQ(SoundsPlayed(Fx::BossKick), 2);
    EXPECT_EQ(SoundsPlayed(Fx::FloorCrack), 2);
}

}  // namespace
}  // namespace vb::test
