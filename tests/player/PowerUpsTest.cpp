/*
 * Checks pickups and the dash hint by teleporting a player into trigger areas and reading what
 * changed on the weapons, the life, the hearts and the shared sound source. The fixture's
 * constructor builds the player and the display; a test then adds its own weapons, power-up or
 * zone, steps the world and calls MovePlayer, so the effect comes from a physics overlap and not
 * from a direct call. A power-up counts as used up once its Ref reads null.
 */
#include <gtest/gtest.h>

#include "ServicesWorld.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "player/AK47Controller.hpp"
#include "player/BoitoController.hpp"
#include "player/DashTutorialAreaController.hpp"
#include "player/FamasController.hpp"
#include "player/GoldenBullet.hpp"
#include "player/MCXController.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHUD.hpp"
#include "player/Vest.hpp"

namespace vb::test {
namespace {

// A player, its display with the hearts, and the level's shared sound
// source, put together by hand; no level session controller.
class PowerUps : public ::testing::Test {
  protected:
    PowerUps() {
        GameObject& sound = w.Make("Shared");
        sound.SetTag("AudioSource");
        shared = &sound.AddComponent<AudioSource>();
        GameObject& loop = w.Make("LoopGun");  // the weapons' shot sound
        loop.SetTag("LoopGun");
        gunSound = &loop.AddComponent<AudioSource>();

        player = &Wired("Player", [&](GameObject& o) {
            o.SetTag("Player");
            auto& body = o.AddComponent<Rigidbody2D>();
            auto& box = o.AddComponent<BoxCollider2D>();
            o.AddComponent<Animator>();
            controller = &o.AddComponent<PlayerController>();
            controller->_playerRigidbody = &body;
            controller->_playerBoxCollider = &box;
            controller->_ballLightAnimator = &w.Make("BallLight", &o).AddComponent<Animator>();
        });
        Wired("HUD", [&](GameObject& o) {
            hud = &o.AddComponent<PlayerHUD>();
            // Makes `count` heart objects under the HUD, all shown or all hidden: hearts("Blue",
            // 2, false) gives Blue0 and Blue1, both hidden. Only the full hearts start visible.
            const auto hearts = [&](const char* name, int count, bool shown) {
                std::vector<Ref<GameObject>> out;
                for (int i = 0; i < count; ++i) {
                    GameObject& heart = w.Make(name + std::to_string(i), &o);
                    heart.SetActive(shown);
                    out.emplace_back(heart);
                }
                return out;
            };
            hud->fullHeartBar = hearts("Full", 3, true);
            hud->halfHeartBar = hearts("Half", 3, false);
            hud->emptyHeartBar = hearts("Empty", 3, false);
            hud->blueHeartBar = hearts("Blue", 2, false);
        });
    }

    // Wired while inactive, as a template is.
    template <class F>
    GameObject& Wired(const std::string& name, F&& wire) {
        // The object is off while `wire` runs and comes on after it returns, so the references set
        // in there are in place by the time it becomes active.
        GameObject& o = w.Make(name);
        o.SetActive(false);
        wire(o);
        o.SetActive(true);
        return o;
    }
    template <class T>
    T& Weapon() {
        T& weapon = w.Make(std::string(typeid(T).name())).AddComponent<T>();
        // `if constexpr` drops this assignment for the other weapon types, which therefore need no
        // such field to compile.
        if constexpr (std::is_same_v<T, BoitoController>) weapon._audioShootBoito = gunSound;
        return weapon;
    }
    // Hands back a Ref because the pickup is expected to destroy the object, and the tests then
    // check that Get() gives null.
    template <class T>
    Ref<GameObject> PowerUp(Vec2 at) {
        GameObject& o = w.Make("PowerUp");
        o.transform().SetPosition(at);
        o.AddComponent<CircleCollider2D>().SetIsTrigger(true);
        o.AddComponent<T>();
        return o;
    }
    // Puts the player somewhere and lets the physics notice.
    void MovePlayer(Vec2 to) {
        player->transform().SetPosition(to);
        w.Step(2);
    }
    static bool Shown(const std::vector<Ref<GameObject>>& list, int i) {
        return list[static_cast<std::size_t>(i)]->ActiveSelf();
    }

    // `w` refers to a member of `s`, so `s` must stay declared before it. Both exist before the
    // constructor body uses them.
    ServicesWorld s{"power-ups"};
    TestWorld& w = s.w;
    AudioSource* shared = nullptr;
    AudioSource* gunSound = nullptr;
    GameObject* player = nullptr;
    PlayerController* controller = nullptr;
    PlayerHUD* hud = nullptr;
};

TEST_F(PowerUps, TheGoldenBulletSetsEachWeaponItsOwnRate) {
    auto& ak47 = Weapon<AK47Controller>();
    auto& famas = Weapon<FamasController>();
    auto& mcx = Weapon<MCXController>();
    auto& boito = Weapon<BoitoController>();
    const Ref<GameObject> bullet = PowerUp<GoldenBullet>({6, 0});
    w.Step();
    // Written after the first step, so it replaces anything set at start-up. 0.3 equals none of
    // the expected rates, so a weapon the bullet skipped would fail. The list type is spelled out
    // because the four addresses have different pointer types.
    for (PlayerWeapon* weapon : std::initializer_list<PlayerWeapon*>{&ak47, &famas, &mcx, &boito})
        weapon->fireRate = 0.3f;

    MovePlayer({6, 0});
    const struct {
        const PlayerWeapon& weapon;
        float rate;
    } expected[] = {{ak47, 0.14f}, {famas, 0.11f}, {mcx, 0.12f}, {boito, 0.4f}};
    for (const auto& e : expected)
        EXPECT_FLOAT_EQ(e.weapon.fireRate, e.rate) << e.weapon.TypeName();
    EXPECT_EQ(bullet.Get(), nullptr);
    EXPECT_EQ(shared->clip.name, "fx/10");
    EXPECT_EQ(w.engine.ErrorCount(), 0);  // no level session controller to tell
}

// With only the Boito present, the pickup must still set 0.4 and vanish, and log no error over the
// weapons it cannot find.
TEST_F(PowerUps, TheGoldenBulletLeavesAbsentWeaponsAlone) {
    auto& boito = Weapon<BoitoController>();
    const Ref<GameObject> bullet = PowerUp<GoldenBullet>({-6, 0});
    w.Step();
    MovePlayer({-6, 0});
    EXPECT_FLOAT_EQ(boito.fireRate, 0.4f);
    EXPECT_EQ(bullet.Get(), nullptr);
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

TEST_F(PowerUps, AVestAlwaysGivesEightLifeAndRefillsTheHearts) {
    // Values below, at and above eight show that the vest sets the life and does not add to it: 1
    // rises to 8, 8 stays, and 11 comes down to 8.
    for (const int life : {1, 2, 5, 7, 8, 11}) {
        controller->SetPlayerLife(life);
        w.Step();  // the display empties the hearts it must
        const Ref<GameObject> vest = PowerUp<Vest>({0, 6});
        w.Step();
        // The clip name stays "fx/11" from the pass before, so only a source silenced here can
        // prove that this vest played its sound.
        shared->Stop();
        MovePlayer({0, 6});
        EXPECT_EQ(controller->PlayerLife(), 8) << life;
        EXPECT_EQ(vest.Get(), nullptr) << life;
        EXPECT_EQ(shared->clip.name, "fx/11");
        EXPECT_TRUE(shared->IsPlaying()) << life;
        // Each slot has a full, a half and an empty heart, and only the full one may show. Eight
        // life reads as three full hearts plus one blue.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Shown(hud->fullHeartBar, i)) << life << " heart " << i;
            EXPECT_FALSE(Shown(hud->halfHeartBar, i)) << life << " heart " << i;
            EXPECT_FALSE(Shown(hud->emptyHeartBar, i)) << life << " heart " << i;
        }
        EXPECT_TRUE(Shown(hud->blueHeartBar, 0)) << life;  // the armour, the display's own doing
        EXPECT_FALSE(Shown(hud->blueHeartBar, 1)) << life;
        // Back to the origin, so the next vest, made at {0, 6}, is not picked up before its own
        // MovePlayer.
        MovePlayer({0, 0});
    }
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

TEST_F(PowerUps, TheDashHintShowsOnlyWhileThePlayerIsInTheZone) {
    GameObject& zone = w.Make("DashTutorialArea");
    zone.transform().SetPosition({10, 0});
    zone.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    GameObject& hint = w.Make("Hint", &zone);
    hint.SetActive(false);
    zone.AddComponent<DashTutorialAreaController>().dashTutorialHud = &hint;

    // The cop sits in the middle of the zone for the whole test. The hint must ignore it on entry,
    // and must still go away later when the player leaves while the cop remains.
    GameObject& cop = w.Make("Cop");
    cop.SetTag("Cop");
    cop.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    cop.AddComponent<BoxCollider2D>();
    cop.transform().SetPosition({10, 0});
    w.Step(2);
    EXPECT_FALSE(hint.ActiveSelf());  // only the player is taught

    // The second pass shows that the hint works again after it has been hidden once.
    for (int pass = 0; pass < 2; ++pass) {
        MovePlayer({10.5f, 0});
        EXPECT_TRUE(hint.ActiveSelf()) << pass;
        MovePlayer({0, 0});
        EXPECT_FALSE(hint.ActiveSelf()) << pass;
    }
}

}  // namespace
}  // namespace vb::test
