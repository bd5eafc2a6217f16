/*
 * Drives bomb-throwing enemies built from their templates and checks their throws, fuses, blasts
 * and deaths. Some tests let a thrower act by itself and look in its `pooledBombs` for active
 * objects. Others take a bomb from that pool, place it and set it off directly, which keeps the
 * thrower's own timing out of the result. A pooled bomb counts as in use while its object is
 * active, and going inactive marks its return. Templates start on the next frame, so a test steps
 * the world before it touches the pool. The last fixture repeats the flight checks in a loaded
 * level instead of the yard.
 */
#include <gtest/gtest.h>

#include "ArmedYard.hpp"
#include "enemies/BombOfBomberman.hpp"
#include "enemies/BombermanController.hpp"
#include "enemies/CardBombermanController.hpp"
#include "platform/haptics/Haptics.hpp"
#include "services/HapticFeedbackManager.hpp"
#include "session/CameraShakeController.hpp"
#include "session/ShockWaveManager.hpp"

namespace vb::test {
namespace {

class BombYard : public ArmedYard {
  protected:
    explicit BombYard(bool mobile = false) : ArmedYard(mobile) {}

    CardBombermanController& MakeCardThrower(Vec2 at) {
        return Make<CardBombermanController>("CardBomberman", at);
    }
    // The component is dereferenced unchecked, so pass only objects from a thrower's bomb pool.
    static BombOfBomberman& Bomb(const Ref<GameObject>& o) {
        return *o->GetComponent<BombOfBomberman>();
    }
    // Counts active pool entries, so a bomb lying on its fuse or still exploding is included until
    // it returns to the pool. As a template it serves both thrower controllers.
    template <class Thrower>
    static int InTheAir(const Thrower& t) {
        int n = 0;
        for (const auto& o : t.pooledBombs) n += o->ActiveSelf();
        return n;
    }
    // Gives the first active bomb in pool order, which need not be the newest, or null when none
    // is out. Use it while a single bomb is active.
    template <class Thrower>
    static BombOfBomberman* Thrown(const Thrower& t) {
        for (const auto& o : t.pooledBombs)
            if (o->ActiveSelf()) return &Bomb(o);
        return nullptr;
    }
    // A bomb of the pool set down at `at`, going off where it lies.
    BombOfBomberman& SetDown(const Ref<GameObject>& o, Vec2 at) {
        o->transform().SetPosition(at);
        o->SetActive(true);
        BombOfBomberman& bomb = Bomb(o);
        // With the target equal to its own position, the bomb has no distance to fly.
        bomb.targetPosition = at;
        return bomb;
    }
};

class MobileBombYard : public BombYard {
  protected:
    // The flag passes through ArmedYard to ServicesWorld. The haptics test needs it, since a blast
    // in the plain yard plays no haptics.
    MobileBombYard() : BombYard(true) {}
};

TEST_F(BombYard, ThrowsToTheSideThePlayerIsOnAndRightWhenLevelWithIt) {
    struct Case {
        float playerX;
        float barrelX;
    };
    // Offsets from the thrower at x -10: a player 3 to the left stands at -13 and the barrel moves
    // to -10.4. With offset 0 the barrel goes to -9.6, the right-hand side.
    const Case cases[] = {{-3, -0.4f}, {0, 0.4f}, {2, 0.4f}};
    for (const Case& c : cases) {
        CardBombermanController& thrower = MakeCardThrower({-10, 0});
        PlacePlayer({-10 + c.playerX, 4});
        Step(2);
        ASSERT_FALSE(thrower.randomMove) << c.playerX;
        EXPECT_FLOAT_EQ(thrower.areaVision, 29.0f);
        EXPECT_EQ(InTheAir(thrower), 1) << c.playerX;
        EXPECT_NEAR(thrower.bombBarrel->transform().Position().x, -10 + c.barrelX, 1e-4);
        BombOfBomberman* bomb = Thrown(thrower);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->targetPosition, Vec2(-10 + c.playerX, 4));
        EXPECT_GT(thrower.nextFireTime, Time::GameTime());
        EXPECT_LE(thrower.nextFireTime, Time::GameTime() + thrower.fireRate);
        // Removing the thrower and returning the player to the starting point keeps one case from
        // affecting the next.
        Destroy(thrower.gameObject());
        PlacePlayer({-25, 0});
        Step();
    }
}

TEST_F(BombYard, FiveBombsAtMostAndTheRateIsNotSpentWhileNoneIsFree) {
    CardBombermanController& thrower = MakeCardThrower({-10, 0});
    Step();
    ASSERT_EQ(thrower.pooledBombs.size(), 5u);
    thrower.fireRate = 0.05f;
    for (const auto& o : thrower.pooledBombs) Bomb(o).initialBombSpeed = 0.0f;  // they hang there
    PlacePlayer({-10, 5});
    // At 0.05 s a shot, one second leaves time for about twenty throws, so it is the pool of five
    // that stops the count.
    Seconds(1.0);
    EXPECT_EQ(InTheAir(thrower), 5);
    const float held = thrower.nextFireTime;
    Step(3);
    // An unchanged time shows that a thrower with no free bomb does not push its next shot back.
    EXPECT_EQ(thrower.nextFireTime, held);
    // One goes off; once it is back in the pool it is thrown again at once.
    Bomb(thrower.pooledBombs[2]).BombExplodesOnObject();
    // 0.6 s is short of the 0.65 s a blast takes to return to the pool, so the exploding bomb is
    // still one of the five.
    Seconds(0.6);
    EXPECT_EQ(InTheAir(thrower), 5);
    Seconds(0.1);
    // The count is five before and after the return, so only the later fire time proves that the
    // bomb was thrown again.
    EXPECT_GT(thrower.nextFireTime, held);
    EXPECT_EQ(InTheAir(thrower), 5);
}

TEST_F(BombYard, ABombLiesOnItsFuseForASecondThenShakesTheViewAndSendsTheWave) {
    CardBombermanController& thrower = MakeCardThrower({-20, 0});
    PlacePlayer({-15, 0});
    Step(2);
    BombOfBomberman* bomb = Thrown(thrower);
    ASSERT_NE(bomb, nullptr);
    const float firstSpeed = bomb->initialBombSpeed;
    EXPECT_FLOAT_EQ(firstSpeed, 7.0f);
    // The bomb keeps the target it took when thrown, so moving the player now does not change
    // where it lands.
    PlacePlayer({-28, 6});  // out of range and out of the blast
    const int life = player->PlayerLife();
    auto* shake = FindObjectOfType<CameraShakeController>();
    auto* wave = FindObjectOfType<ShockWaveManager>();
    ASSERT_NE(shake, nullptr);
    ASSERT_NE(wave, nullptr);

    Seconds(0.7);  // 4.6 units at 7 a second: on the target
    EXPECT_EQ(bomb->transform().Position(), Vec2(-15, 0));
    EXPECT_TRUE(bomb->_bombAnimator->GetBool("WillExplode"));
    EXPECT_FALSE(bomb->bombExploded);
    // The bomb lands about 0.66 s into its flight and the fuse lasts a second, so it is due near
    // 1.66 s. This check falls at 1.55 s and the next at 1.75 s.
    Seconds(0.85);
    EXPECT_FALSE(bomb->bombExploded);
    // SoundsPlayed counts everything since the start, so the test compares the difference.
    const int blasts = SoundsPlayed(Fx::BombExplosion);
    Seconds(0.2);
    EXPECT_TRUE(bomb->bombExploded);
    EXPECT_TRUE(bomb->_bombAnimator->GetBool("Kaboom"));
    EXPECT_EQ(SoundsPlayed(Fx::BombExplosion) - blasts, 1);
    EXPECT_GT(shake->timer, 0.0f);
    EXPECT_TRUE(wave->WaveRunning());
    EXPECT_FALSE(bomb->_bombCircleCollider->Enabled());
    EXPECT_EQ(bomb->_bombRb->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(player->PlayerLife(), life);
    // Back in the pool after 0.65 s, whole again, and slower from now on.
    Seconds(0.7);
    EXPECT_FALSE(bomb->gameObject().ActiveSelf());
    EXPECT_FALSE(bomb->bombExploded);
    EXPECT_FALSE(wave->WaveRunning());
    EXPECT_TRUE(bomb->_bombCircleCollider->Enabled());
    EXPECT_EQ(bomb->_bombRb->BodyType(), RigidbodyType2D::Dynamic);
    // The first trip through the pool replaces the starting speed, so a reused bomb does not fly
    // at 7.
    EXPECT_FLOAT_EQ(bomb->initialBombSpeed, bomb->finalBombSpeed);
    EXPECT_NE(bomb->finalBombSpeed, firstSpeed);
    EXPECT_TRUE(Haptics::Get().Played().empty());  // not on a PC
}

TEST_F(BombYard, ABombThatTouchesAWallOnTheWayGoesOffThereAtOnce) {
    CardBombermanController& thrower = MakeCardThrower({8, 3});
    PlacePlayer({14, 3});  // behind the wall (x 10 to 12)
    Step(2);
    BombOfBomberman* bomb = Thrown(thrower);
    ASSERT_NE(bomb, nullptr);
    // The wall is about 1.6 units from the barrel, some 0.23 s at speed 7, while the target is 5.6
    // units away, or 0.8 s. A blast by now can only come from the wall.
    Seconds(0.4);
    EXPECT_TRUE(bomb->bombExploded);
    EXPECT_LT(bomb->transform().Position().x, 10.0f);
    EXPECT_FALSE(bomb->_bombAnimator->GetBool("WillExplode"));  // no fuse was lit
    EXPECT_EQ(bomb->initialBombSpeed, 0.0f);
}

TEST_F(BombYard, TheBlastHurtsInsideItsRadiusOncePerBomb) {
    CardBombermanController& thrower = MakeCardThrower({-20, 6});
    // Set before the first step, so the thrower already has no sight when it starts.
    thrower.areaVisionInicial = 0.0f;  // it never throws by itself here
    Step();
    const float radius = Bomb(thrower.pooledBombs[0]).areaToApplyDamage;
    const float halfWidth = player->GetComponent<BoxCollider2D>()->Size().x / 2;
    struct Case {
        float gap;  // from the blast's edge to the player's side
        bool hurt;
    };
    const Case cases[] = {{-0.05f, true}, {0.05f, false}};
    for (const Case& c : cases) {
        PlacePlayer({0, 0});
        Seconds(0.5);  // past the player's damage window
        const int life = player->PlayerLife();
        // The distance between centres is the blast radius plus half the player's width plus the
        // gap. At -0.05 the blast overlaps the player's side by 0.05; at 0.05 it falls short by as
        // much.
        BombOfBomberman& bomb = SetDown(thrower.pooledBombs[0], {-(radius + halfWidth + c.gap), 0});
        bomb.BombExplodesOnObject();
        bomb.BombExplodesOnObject();            // a second touch changes nothing
        EXPECT_EQ(player->PlayerLife(), life);  // the blast comes a frame later
        Step();
        EXPECT_EQ(player->PlayerLife(), life - (c.hurt ? 1 : 0)) << c.gap;
        EXPECT_EQ(bomb.alreadyHit, c.hurt);
        // Runs past the 0.65 s return, which shows that the lingering blast does not hit again and
        // frees this pool entry for the next case.
        Seconds(0.7);
        EXPECT_EQ(player->PlayerLife(), life - (c.hurt ? 1 : 0)) << c.gap;
        EXPECT_FALSE(bomb.gameObject().ActiveSelf());
    }
    // Two bombs, the player inside both blasts: one hit each.
    const int life = player->PlayerLife();
    SetDown(thrower.pooledBombs[1], {-0.5f, 0}).BombExplodesOnObject();
    Step();
    // Without this pause the second hit would fall inside the player's damage window and might not
    // count.
    Seconds(0.5);
    SetDown(thrower.pooledBombs[2], {0.5f, 0}).BombExplodesOnObject();
    Step();
    EXPECT_EQ(player->PlayerLife(), life - 2);
}

TEST_F(MobileBombYard, APhonePlayerFeelsTheBlastWhenVibrationIsOn) {
    world.w.Make("Haptics").AddComponent<HapticFeedbackManager>();
    CardBombermanController& thrower = MakeCardThrower({-20, 6});
    thrower.areaVisionInicial = 0.0f;
    Step();
    for (const bool vibration : {false, true}) {
        world.Save().vibrationEnabled = vibration;
        // Played feedback accumulates over both passes, so each pass measures only what it added.
        const std::size_t before = Haptics::Get().Played().size();
        SetDown(thrower.pooledBombs[0], {-20, 3}).BombExplodesOnObject();
        // Long enough for the bomb to return to the pool before the second pass uses the same
        // entry.
        Seconds(0.8);
        const auto& played = Haptics::Get().Played();
        ASSERT_EQ(played.size() - before, vibration ? 1u : 0u);
        if (vibration) {
            EXPECT_EQ(played.back(), HapticKind::MediumImpact);
        }
    }
}

TEST_F(BombYard, TheCardCarrierLeavesTheBlueCardOnceForTheWholeGame) {
    CardBombermanController& thrower = MakeCardThrower({-10, 0});
    Step();
    // Both references are taken while the controller exists, because death removes that component
    // and `thrower` must not be used afterwards.
    GameObject& body = thrower.gameObject();
    GameObject& card = *thrower.blueCard;
    EXPECT_FALSE(card.ActiveSelf());
    Shoot(thrower, 2);
    EXPECT_EQ(thrower._bombermanSlider->Value(), 4.0f);
    Shoot(thrower, 10);
    Step(2);
    EXPECT_TRUE(card.ActiveInHierarchy());
    EXPECT_TRUE(world.Save().cardBombermanDied);
    EXPECT_TRUE(world.Save().droppedBlueCard);
    EXPECT_EQ(body.GetComponent<CardBombermanController>(), nullptr);
    EXPECT_TRUE(body.GetComponent<Animator>()->GetBool("IsDeath"));
    EXPECT_FALSE(body.Find("LifeBar")->ActiveSelf());
    EXPECT_EQ(body.GetComponent<SpriteRenderer>()->SharedMaterial()->Name(), "BombermanDead");

    // The floor entered again: its script lays the thrower down at once, and
    // the card (picked up or lying where it fell) is not shown again.
    CardBombermanController& again = MakeCardThrower({10, 0});
    Step();
    GameObject& againBody = again.gameObject();
    GameObject& againCard = *again.blueCard;
    // Repeats by hand what the floor's script does. The save still carries the flags from the
    // first death, and the card must stay hidden because of them.
    again.bombermanLife = 0;
    again.BombermanDeath();
    Step();
    EXPECT_FALSE(againCard.ActiveSelf());
    EXPECT_TRUE(againBody.GetComponent<Animator>()->GetBool("IsDeath"));
    EXPECT_EQ(againBody.GetComponent<CardBombermanController>(), nullptr);
}

TEST_F(BombYard, AWalkingThrowerSightsChasesAndThrowsFromWithinItsRange) {
    BombermanController& thrower = Make<BombermanController>("Bomberman", {-20, 0});
    PlacePlayer({-12, 0});  // 8 away: seen (8.23) but out of range (7)
    Step(2);
    EXPECT_FALSE(thrower.randomMove);
    EXPECT_FLOAT_EQ(thrower.visionRadius, 29.0f);
    EXPECT_TRUE(thrower.agent->Enabled());
    EXPECT_EQ(InTheAir(thrower), 0);
    Seconds(1.0);  // it closes in
    // A bomb thrown during this second may be in flight or may have burst already, so the sum
    // accepts either.
    EXPECT_GE(InTheAir(thrower) + SoundsPlayed(Fx::BombExplosion), 1);
}

}  // namespace
}  // namespace vb::test

namespace vb::test {
namespace {

// On a real floor: the money vault's desks are low walls, its walls are not.
class MoneyVaultBombs : public ::testing::Test {
  protected:
    void SetUp() override {
        SaveData& save = world.Save();
        // The save is filled in before the load so that the scene starts from these values.
        save.cutBombermanPassed = true;
        save.lastChackPointPos = {25, -6};  // far from the bombs
        world.w.engine.LoadSceneNow("MoneyVault_PC");
        world.w.Step(2);
        thrower = FindObjectOfType<CardBombermanController>();
        ASSERT_NE(thrower, nullptr);
    }
    // A bomb of the thrower's pool flying from `from` to `to`.
    BombOfBomberman& Throw(Vec2 from, Vec2 to) {
        // Each call takes the same last entry of the pool, so an earlier flight must be over
        // before the next call.
        GameObject& o = *thrower->pooledBombs.back();
        o.transform().SetPosition(from);
        o.SetActive(true);
        BombOfBomberman& bomb = *o.GetComponent<BombOfBomberman>();
        bomb.targetPosition = to;
        return bomb;
    }

    ServicesWorld world{"floorbombs"};
    CardBombermanController* thrower = nullptr;
};

TEST_F(MoneyVaultBombs, ABombFliesOverADeskButBurstsOnAWall) {
    // The west desk of the upper row spans x -14 to -10 at y 3 to 4.
    BombOfBomberman& bomb = Throw({-12, 6}, {-12, 1});
    bool overTheDesk = false;
    // One frame at a time, because the bomb is over the desk only briefly and a longer step could
    // miss it. The loop ends early if the bomb bursts.
    for (int i = 0; i < 60 && !bomb.bombExploded; ++i) {
        world.w.Step();
        const float y = bomb.transform().Position().y;
        if (y < 4.0f && y > 3.0f)
            overTheDesk |= bomb._bombRb->BodyType() == RigidbodyType2D::Kinematic;
    }
    EXPECT_TRUE(overTheDesk) << "kinematic while over the low wall";
    EXPECT_NEAR(bomb.transform().Position().y, 1.0f, 0.05f) << "it reached its spot";
    EXPECT_EQ(bomb._bombRb->BodyType(), RigidbodyType2D::Dynamic) << "and moves freely again";
    // Covers the one-second fuse and the 0.65 s return, so the same bomb is free for the second
    // throw.
    world.w.StepSeconds(2.0);

    // The wall west of the room (x -22 to -20 at y 7 to 8) stops it.
    BombOfBomberman& next = Throw({-18, 7.5f}, {-26, 7.5f});
    // The target lies 8 units away, more than a second at speed 7, but the wall's face is only 2
    // units off. A burst within 0.8 s therefore comes from the wall.
    world.w.StepSeconds(0.8);
    EXPECT_TRUE(next.bombExploded);
    EXPECT_GT(next.transform().Position().x, -20.0f) << "it burst on the wall";
    EXPECT_EQ(world.w.engine.ErrorCount(), 0);
}

}  // namespace
}  // namespace vb::test
