#include <gtest/gtest.h>

#include <functional>

#include "ArmedYard.hpp"
#include "enemies/BombermanController.hpp"
#include "enemies/EnemyBase.hpp"
#include "enemies/GroundEnemy.hpp"
#include "enemies/MilitaryController.hpp"
#include "enemies/SecurityController.hpp"

namespace vb::test {
namespace {

// What every armed enemy does when it falls, as the cop does: one drop at its
// root object, its body laid down where it fell with the dead look, its life
// bar and weapon hidden, its death sound, the arena told.
struct Fall {
    const char* templateName;
    std::function<Component&(GameObject&)> controller;
    std::function<void(GameObject&, int gift)> setGift;
    std::function<void(GameObject&, int damage)> shoot;
    const char* deadMaterial;
    const char* deathParameter;
    Fx deathEffect;
    bool resetsHitDamage;
    const char* weapon;  // hidden at death; nullptr: none
    Fx attackEffect;     // its shot or throw: never heard again once it has fallen
};

class ArmedDeaths : public ArmedYard {
  protected:
    template <class C>
    std::function<void(GameObject&, int)> ShotAt() {
        // Binds Shoot to one controller type. The lambda keeps the fixture's pointer, which is
        // good for as long as the test runs.
        return [this](GameObject& o, int damage) { Shoot(*o.GetComponent<C>(), damage); };
    }
};

TEST_F(ArmedDeaths, EachFallsOnceLeavingItsBodyAndOneDrop) {
    const Fall falls[] = {
        {"SecurityGuard",
         [](GameObject& o) -> Component& { return *o.GetComponent<SecurityController>(); },
         [](GameObject& o, int gift) {
             o.GetComponent<SecurityController>()->powerUpGift = gift;
         },
         ShotAt<SecurityController>(), "SecurityDead", "isDeath", Fx::GuardDeath, true,
         "WeaponHolder", Fx::PistolShot},
        {"Soldier",
         [](GameObject& o) -> Component& { return *o.GetComponent<MilitaryController>(); },
         [](GameObject& o, int gift) {
             o.GetComponent<MilitaryController>()->powerUpGift = gift;
         },
         ShotAt<MilitaryController>(), "MilitaryDead", "IsDead", Fx::SoldierDeath, false,
         "WeaponHolder", Fx::MachineGun},
        {"Bomberman",
         [](GameObject& o) -> Component& { return *o.GetComponent<BombermanController>(); },
         [](GameObject& o, int gift) {
             o.GetComponent<BombermanController>()->powerUpGift = gift;
         },
         ShotAt<BombermanController>(), "BombermanDead", "IsDeath", Fx::BombThrowerDeath, false,
         nullptr, Fx::BombActivated},
    };
    GameObject& root = world.w.Make("DropPoint");
    root.transform().SetPosition({-5, 3});
    for (const Fall& f : falls) {
        PlacePlayer({-25, 0});
        GameObject& body = Instantiate(TemplateRef{f.templateName}, {0, 0});
        body.AddComponent<EnemyBase>();
        auto* enemy = dynamic_cast<GroundEnemy*>(&f.controller(body));
        ASSERT_NE(enemy, nullptr);
        enemy->Coin = {"GiftCoin"};
        enemy->rootObject = &root;
        Step();
        f.setGift(body, 7);
        player->GetComponent<Animator>()->SetBool("hitDamage", true);
        const int deathSounds = SoundsPlayed(f.deathEffect);
        const int coins = CountNamed("GiftCoin");

        f.shoot(body, 50);  // from full life to far below zero in one hit
        Step(3);

        EXPECT_EQ(CountNamed("GiftCoin") - coins, 1) << f.templateName;
        EXPECT_EQ(FindObjectNamed("GiftCoin")->transform().Position(), Vec2(-5, 3));
        EXPECT_TRUE(body.GetComponent<EnemyBase>()->isDead) << f.templateName;
        EXPECT_FALSE(body.GetComponent<BoxCollider2D>()->Enabled());
        EXPECT_EQ(body.GetComponent<Rigidbody2D>()->BodyType(), RigidbodyType2D::Kinematic);
        EXPECT_EQ(body.GetComponent<SpriteRenderer>()->SharedMaterial()->Name(), f.deadMaterial);
        EXPECT_TRUE(body.GetComponent<Animator>()->GetBool(f.deathParameter)) << f.templateName;
        EXPECT_FALSE(body.Find("LifeBar")->ActiveSelf());
        if (f.weapon) {
            EXPECT_FALSE(body.Find(f.weapon)->ActiveSelf()) << f.templateName;
        }
        if (NavAgent* agent = body.GetComponent<NavAgent>()) {
            EXPECT_FALSE(agent->Enabled());
        }
        EXPECT_EQ(SoundsPlayed(f.deathEffect) - deathSounds, 1) << f.templateName;
        EXPECT_EQ(player->GetComponent<Animator>()->GetBool("hitDamage"), !f.resetsHitDamage)
            << f.templateName;
        // The controller is gone; the body stays and never drops again.
        EXPECT_EQ(body.GetComponent<GroundEnemy>(), nullptr) << f.templateName;
        const int attacks = SoundsPlayed(f.attackEffect);
        PlacePlayer({1.5f, 0});
        Seconds(1.5);
        EXPECT_EQ(SoundsPlayed(f.attackEffect), attacks) << f.templateName;
        EXPECT_FALSE(body.IsDestroyPending());
        EXPECT_EQ(CountNamed("GiftCoin") - coins, 1) << f.templateName;
    }
}

// How every armed enemy chases: a running guard or soldier sets "Speed" to
// exactly 1 (its facing follows the gun, not the agent's pace), and only a
// player's life of exactly 0 sends any of them back to wandering.
TEST_F(ArmedDeaths, ChasingTheyRunAtSpeedOneAndWanderAgainOnlyAtALifeOfExactlyZero) {
    struct Armed {
        const char* templateName;
        bool facesAlongGun;
    };
    player->SetIsVulnerable(false);
    for (const Armed a : {Armed{"SecurityGuard", true}, Armed{"Soldier", true},
                          Armed{"Bomberman", false}}) {
        SCOPED_TRACE(a.templateName);
        player->SetPlayerLife(6);
        PlacePlayer({-25, 0});
        GameObject& body = Instantiate(TemplateRef{a.templateName}, {-21, 0});
        auto* enemy = body.GetComponent<GroundEnemy>();
        ASSERT_NE(enemy, nullptr);
        Step(3);
        ASSERT_FALSE(enemy->randomMove) << "it sighted the player";
        PlacePlayer({-8, 0});
        Step(20);
        const NavAgent* agent = body.GetComponent<NavAgent>();
        ASSERT_TRUE(agent && agent->Velocity().Length() > 0.5f) << "it runs after the player";
        if (a.facesAlongGun) {
            EXPECT_EQ(body.GetComponent<Animator>()->GetFloat("Speed"), 1.0f);
        }
        for (const int life : {1, -1}) {
            player->SetPlayerLife(life);
            Step(2);
            EXPECT_FALSE(enemy->randomMove) << "at a life of " << life;
        }
        player->SetPlayerLife(0);
        Step(2);
        EXPECT_TRUE(enemy->randomMove);
        EXPECT_FALSE(agent->Enabled());
        Destroy(body);
        Step();
    }
}

}  // namespace
}  // namespace vb::test
