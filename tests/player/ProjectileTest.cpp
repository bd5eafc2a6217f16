/*
 * Fires single rounds from their templates into the walled ShootingRange level and checks their
 * flight, lifetime, walls, trigger areas and damage. Fire makes and activates a round, the test
 * steps the world, and a round that is spent shows up as an inactive object, so its position and
 * damage can still be read afterwards. Target plays the enemy's part in a hit: it finds the
 * projectile on contact and passes itself to OnHit. SetUp has to run the level's first frame
 * before a test fires.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShootingRange.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "player/Ak47Bullet1.hpp"
#include "player/IDamageable.hpp"
#include "player/LaunchedProjectile.hpp"

namespace vb::test {
namespace {

// Each name serves both as the template to instantiate and as the TypeName expected of its
// projectile component.
constexpr const char* kRounds[] = {"Ak47Bullet1", "FamasBullet1", "McxBullet1", "BoitoBullet1"};

// A target as the enemies are: a solid body that, when a player projectile
// touches it, finds the projectile and hands itself over.
class Target : public Component, public IDamageable {
  public:
    int life = 10;
    // Counts calls apart from the life lost, so damage applied twice is seen directly.
    int hits = 0;
    void ApplyDamage(int damage) override {
        life -= damage;
        ++hits;
    }
    void OnContact(const Collision2D& collision) override {
        if (!collision.gameObject->CompareTag("PlayerBullet")) return;
        if (auto* projectile = collision.gameObject->GetComponent<PlayerProjectile>())
            projectile->OnHit(*this);
    }
};

class Projectile : public ::testing::Test {
  protected:
    void SetUp() override { range.Begin(); }

    // A round of the named template, let loose as a gun would.
    PlayerProjectile& Fire(const char* round, Vec2 from, float rotation) {
        GameObject& o = Instantiate(TemplateRef{round}, from, rotation);
        o.SetActive(true);
        return *o.GetComponent<PlayerProjectile>();
    }
    // Ak47Bullet1 keeps its speed in a field of its own, and the other rounds use
    // LaunchedProjectile's. The reference cast throws for a round that is neither, which fails the
    // test.
    float Speed(const PlayerProjectile& p) const {
        if (auto* ak = dynamic_cast<const Ak47Bullet1*>(&p)) return ak->bulletSpeed;
        return dynamic_cast<const LaunchedProjectile&>(p).speed;
    }
    // The box is 1 wide and 3 high: placed at {0, -2} it covers x from -0.5 to 0.5 and y from -3.5
    // to -0.5.
    GameObject& Trigger(const std::string& tag, Vec2 at) {
        GameObject& o = range.w.Make("Area");
        o.SetTag(tag);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize({1.0f, 3.0f});
        box.SetIsTrigger(true);
        return o;
    }

    ShootingRange range{0};
};

TEST_F(Projectile, EachRoundFliesStraightAlongItsRotationAtItsSpeed) {
    for (const char* name : kRounds) {
        SCOPED_TRACE(name);
        PlayerProjectile& round = Fire(name, {-4, -3}, 30.0f);
        EXPECT_EQ(round.gameObject().Tag(), "PlayerBullet");
        EXPECT_EQ(round.TypeName(), name);
        const float speed = Speed(round);
        ASSERT_GT(speed, 0.0f);
        const float from = range.Now();
        range.w.StepSeconds(0.2);
        const Vec2 moved = round.transform().Position() - Vec2{-4, -3};
        // Uses the game time that really passed, since stepping goes by whole frames and may not
        // add up to exactly 0.2 s.
        const float flown = speed * (range.Now() - from);
        // The physics step lags the frame by up to one step.
        EXPECT_NEAR(moved.Length(), flown, speed * 0.03f);
        // The direction of 30 degrees: cosine 0.866, sine 0.5.
        EXPECT_NEAR(moved.Normalized().x, 0.866f, 0.01f);
        EXPECT_NEAR(moved.Normalized().y, 0.5f, 0.01f);
        round.gameObject().SetActive(false);
    }
}

TEST_F(Projectile, ItExpiresAfterItsLifetimeAndAPausedClockFreezesBoth) {
    // One round for each of the two speed fields set below.
    for (const char* name : {"Ak47Bullet1", "FamasBullet1"}) {
        SCOPED_TRACE(name);
        PlayerProjectile& round = Fire(name, {-6, 3}, -90.0f);  // down the west side
        // Switched off while its values change, then on again, so that the flight under test
        // begins with the 0.3 s lifetime. At 1 unit per second it covers well under one unit, too
        // little for a wall to end the flight first.
        round.gameObject().SetActive(false);
        round.timeToBreak = 0.3f;
        if (auto* ak = dynamic_cast<Ak47Bullet1*>(&round)) ak->bulletSpeed = 1.0f;
        if (auto* launched = dynamic_cast<LaunchedProjectile*>(&round)) launched->speed = 1.0f;
        round.gameObject().SetActive(true);

        range.w.StepSeconds(0.1);
        Time::SetTimeScale(0.0f);
        const Vec2 frozen = round.transform().Position();
        // If this second counted, the round would be long expired. Without it the flight lasts 0.1
        // + 0.15 = 0.25 s, still alive, and then 0.35 s, past the 0.3 s limit.
        range.w.StepSeconds(1.0);
        EXPECT_TRUE(round.gameObject().ActiveSelf()) << "its lifetime waits for the clock";
        EXPECT_NEAR((round.transform().Position() - frozen).Length(), 0.0f, 1e-5);
        Time::SetTimeScale(1.0f);
        range.w.StepSeconds(0.15);
        EXPECT_TRUE(round.gameObject().ActiveSelf());
        range.w.StepSeconds(0.1);
        EXPECT_FALSE(round.gameObject().ActiveSelf()) << "0.3 s of game time in flight";

        // Back in the pool; the next flight has a lifetime of its own.
        round.gameObject().SetActive(true);
        range.w.StepSeconds(0.25);
        EXPECT_TRUE(round.gameObject().ActiveSelf());
        round.gameObject().SetActive(false);
    }
}

TEST_F(Projectile, AWallStopsEveryRound) {
    for (const char* name : kRounds) {
        SCOPED_TRACE(name);
        PlayerProjectile& round = Fire(name, {5, 0}, 0.0f);  // the east wall is 2 units away
        // A round must cover the 2 units in this time, so one slower than about 5.7 units per
        // second would still be active and fail.
        range.w.StepSeconds(0.35);
        EXPECT_FALSE(round.gameObject().ActiveSelf());
        EXPECT_LT(round.transform().Position().x, 7.1f) << "it did not pass through";
    }
}

TEST_F(Projectile, AnEnemysTriggerAreaSwallowsItOtherTriggersDoNot) {
    const std::pair<const char*, bool> cases[] = {
        {"Cop", true},      {"Security", true},    {"Bomberman", true},
        {"Military", true}, {"Checkpoint", false}, {"Untagged", false},
    };
    for (const auto& [tag, swallows] : cases) {
        SCOPED_TRACE(tag);
        // The area has a tag but no Target, so nothing calls OnHit here: the round itself has to
        // react to the tag.
        GameObject& area = Trigger(tag, {0, -2});
        PlayerProjectile& round = Fire("FamasBullet1", {-3, -2}, 0.0f);
        range.w.StepSeconds(0.3);  // past the area, short of the east wall
        EXPECT_EQ(round.gameObject().ActiveSelf(), !swallows);
        if (swallows) {
            EXPECT_LT(round.transform().Position().x, 0.5f) << "gone inside the area";
        }
        round.gameObject().SetActive(false);
        // The area is removed and a frame run before the next case puts another one in the same
        // place.
        Destroy(area);
        range.w.Step();
    }
}

TEST_F(Projectile, ATargetItTouchesTakesItsDamageOnceAndTheRoundIsGone) {
    for (const char* name : kRounds) {
        SCOPED_TRACE(name);
        GameObject& o = range.w.Make("Cop");
        o.SetTag("Cop");
        o.transform().SetPosition({2, -3});
        // A solid box this time, not a trigger. Its near face is at x = 1.6, so the round has 3.6
        // units to fly within the 0.6 s below.
        o.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.8f});
        Target& target = o.AddComponent<Target>();
        PlayerProjectile& round = Fire(name, {-2, -3}, 0.0f);
        // With zero damage the life check below would pass without proving anything.
        ASSERT_GT(round.damage, 0);
        range.w.StepSeconds(0.6);
        EXPECT_FALSE(round.gameObject().ActiveSelf());
        EXPECT_EQ(target.hits, 1);
        // A round with damage 3, for example, must leave 7 of the 10 life.
        EXPECT_EQ(target.life, 10 - round.damage);
        Destroy(o);
        range.w.Step();
    }
}

}  // namespace
}  // namespace vb::test
