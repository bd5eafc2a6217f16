/*
 * Spawns soldiers in the armed yard and steps the world to check how they see, fire and hurt.
 * Tests move the player or change the soldier's and gun's public fields, then read radii, active
 * rounds, sounds and the player's life. The gun's pool exists only after a soldier's first step,
 * so rounds are tuned or inspected after that step, while the kind of round is chosen before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "ArmedYard.hpp"
#include "enemies/MilitaryBullet1.hpp"
#include "enemies/MilitaryBullet2.hpp"
#include "enemies/MilitaryBullet3.hpp"
#include "enemies/MilitaryBullet4.hpp"
#include "enemies/MilitaryController.hpp"

namespace vb::test {
namespace {

class MilitaryYard : public ArmedYard {
  protected:
    MilitaryController& MakeSoldier(Vec2 at) { return Make<MilitaryController>("Soldier", at); }
    static M249Controller& Gun(MilitaryController& soldier) { return *soldier._m249Controller; }
};

TEST_F(MilitaryYard, ItsOwnRadiusStandingFourCrouchingAnd35InAChase) {
    PlacePlayer({-25, 0});
    world.w.input().SetKey(Key::LeftShift, true);
    // The first frame uses the scene's radius whatever the player does.
    MilitaryController& first = MakeSoldier({-20, 0});
    // At 5 units the player is beyond the crouching 4 but inside the scene's 6, so this sighting
    // can come only from the scene's radius.
    Step(2);
    EXPECT_FALSE(first.randomMove);
    Destroy(first.gameObject());
    Step();

    struct Case {
        bool crouching;
        float distance;
        bool sighted;
    };
    // Each pair brackets one limit: 3.9 and 4.3 around the crouching 4, 5.9 and 6.3 around the
    // standing 6.
    const Case cases[] = {
        {true, 3.9f, true}, {true, 4.3f, false}, {false, 5.9f, true}, {false, 6.3f, false}};
    for (const Case& c : cases) {
        world.w.input().SetKey(Key::LeftShift, c.crouching);
        MilitaryController& soldier = MakeSoldier({-25 + c.distance, 0});
        soldier.visionRadius = 20.0f;  // the scene's, so far out the player starts outside...
        Step();
        EXPECT_FLOAT_EQ(soldier.areaVisionInicial, 20.0f);
        soldier.areaVisionInicial = 6.0f;  // ...of a radius that is then the scene's 6
        // Clears what the first frame decided, so the next two steps judge the distance afresh
        // from the 6 just set.
        soldier.randomMove = true;
        soldier.visionRadius = 0.0f;
        Step(2);
        EXPECT_EQ(!soldier.randomMove, c.sighted) << c.crouching << " " << c.distance;
        Destroy(soldier.gameObject());
        Step();
    }

    // A chase keeps the player in sight to 35, then falls back to the rule.
    world.w.input().SetKey(Key::LeftShift, false);
    MilitaryController& soldier = MakeSoldier({-22, 0});
    Step(2);
    ASSERT_FALSE(soldier.randomMove);
    EXPECT_FLOAT_EQ(soldier.visionRadius, 35.0f);
    // Holds the soldier near x -22 so the distances stay known: about 34.9 units to the first
    // spot, inside 35, and about 36.4 to the second, outside it.
    soldier.agent->speed = 0.0f;
    PlacePlayer({12.5f, -5});
    Step();
    EXPECT_FLOAT_EQ(soldier.visionRadius, 35.0f);
    PlacePlayer({14, -5});
    Step();
    EXPECT_FLOAT_EQ(soldier.visionRadius, 6.0f);
    world.w.input().SetKey(Key::LeftShift, true);
    Step();
    EXPECT_FLOAT_EQ(soldier.visionRadius, 4.0f);
}

TEST_F(MilitaryYard, TenRoundsInTheAirAtMost) {
    MilitaryController& soldier = MakeSoldier({-20, 0});
    Step();
    M249Controller& gun = Gun(soldier);
    ASSERT_EQ(gun.pooledBullets.size(), 10u);
    gun.fireRate = 0.02f;  // far shorter than a flight
    for (auto& round : gun.pooledBullets) {
        auto* r = round->GetComponent<MilitaryBullet1>();
        // At 0.5 a second a round covers about 1 unit in the 2 seconds watched, with the player 5
        // away and 3 seconds to live, so none returns to the pool.
        r->speed = 0.5f;
        r->timeToBreak = 3.0f;
    }
    PlacePlayer({-15, 0});
    Seconds(1.0);
    EXPECT_EQ(CountActive("MilitaryBullet1"), 10);
    EXPECT_EQ(SoundsPlayed(Fx::MachineGun), 10);
    Seconds(1.0);
    EXPECT_EQ(CountActive("MilitaryBullet1"), 10);
    EXPECT_EQ(SoundsPlayed(Fx::MachineGun), 10);
}

TEST_F(MilitaryYard, EachOfTheFourRoundKindsHurtsThePlayerByItsOwnDamage) {
    const char* kinds[] = {"MilitaryBullet1", "MilitaryBullet2", "MilitaryBullet3",
                           "MilitaryBullet4"};
    for (const char* kind : kinds) {
        PlacePlayer({-25, 0});
        Seconds(0.5);  // past the player's damage window
        MilitaryController& soldier = MakeSoldier({-12, 0});
        // Must be set before the step below, which fills the pool from it.
        Gun(soldier).bulletObject = {kind};
        Gun(soldier).fireRate = 5.0f;  // one shot
        Step();
        GameObject& round = *Gun(soldier).pooledBullets.front();
        EXPECT_EQ(round.Tag(), kind);
        // The cast to the shared base lets one loop read the damage of four different classes.
        auto* projectile = dynamic_cast<EnemyRound*>(round.Components().back().get());
        ASSERT_NE(projectile, nullptr) << kind;
        EXPECT_EQ(projectile->TypeName(), kind);
        const int life = player->PlayerLife();
        PlacePlayer({-16, 1});
        Seconds(0.8);
        EXPECT_EQ(player->PlayerLife(), life - projectile->damage) << kind;
        EXPECT_EQ(CountActive(kind), 0) << kind;
        Destroy(soldier.gameObject());
        Step();
    }
}

}  // namespace
}  // namespace vb::test
