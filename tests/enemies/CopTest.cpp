#include <gtest/gtest.h>

#include <cmath>

#include "ServicesWorld.hpp"
#include "enemies/CopController.hpp"
#include "enemies/EnemyBase.hpp"
#include "platform/SceneFile.hpp"
#include "platform/render/VirtualCamera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/Ak47Bullet1.hpp"
#include "player/HitFeedback.hpp"
#include "session/CameraShakeController.hpp"

namespace vb::test {
namespace {

// A long yard with one wall, wired like a level (player, cameras, sounds),
// where each test sets its cops loose from the real cop template.
class CopYard : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Save().lastChackPointPos = {-25, 0};
        world.w.engine.LoadSceneNow("CopYard");
        Step();
        player = FindObjectOfType<PlayerController>();
        ASSERT_NE(player, nullptr);
    }

    // A cop that starts on the next frame; tune it before stepping.
    CopController& MakeCop(Vec2 at) {
        GameObject& o = Instantiate(TemplateRef{"Cop"}, at);
        return *o.GetComponent<CopController>();
    }
    void PlacePlayer(Vec2 at) { player->transform().SetPosition(at); }
    void Step(int frames = 1) { world.w.Step(frames); }
    void Seconds(double s) { world.w.StepSeconds(s); }
    static NavAgent& Agent(CopController& cop) { return *cop.GetComponent<NavAgent>(); }
    static Animator& Anim(CopController& cop) { return *cop.GetComponent<Animator>(); }
    // A player's shot that has just touched a cop.
    void Shoot(CopController& cop, int damage, const char* tag = "PlayerBullet",
               bool withProjectile = true) {
        GameObject& shot = world.w.Make("Shot");
        shot.SetTag(tag);
        if (withProjectile) shot.AddComponent<Ak47Bullet1>().damage = damage;
        Collision2D hit;
        hit.gameObject = &shot;
        cop.OnContact(hit);
    }
    int CountNamed(const std::string& name) {
        int n = 0;
        world.w.engine.ForEachObject([&](GameObject& o) { n += o.Name() == name; });
        return n;
    }

    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "enemies"};
    ServicesWorld world{"cops"};
    PlayerController* player = nullptr;
};

TEST_F(CopYard, OneHitFromOneToMinusFiveKillsOnceAndDropsOnce) {
    CopController& cop = MakeCop({0, 0});
    GameObject& body = cop.gameObject();
    body.AddComponent<EnemyBase>();
    cop.Coin = {"GiftCoin"};
    cop.life = 1;
    Step();
    cop.powerUpGift = 7;
    EnemySlider& bar = *cop.lifeBarHolder;
    EXPECT_EQ(bar.maxValue, 1.0f);

    Shoot(cop, 6);
    EXPECT_EQ(cop.life, -5);  // not clamped
    EXPECT_EQ(bar.Value(), 0.0f);
    Step(3);

    EXPECT_EQ(CountNamed("GiftCoin"), 1);
    GameObject* coin = FindObjectNamed("GiftCoin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform().Position(), body.transform().Position());
    EXPECT_EQ(body.GetComponent<CopController>(), nullptr);
    EXPECT_TRUE(body.GetComponent<EnemyBase>()->isDead);
    EXPECT_FALSE(body.GetComponent<BoxCollider2D>()->Enabled());
    EXPECT_EQ(body.GetComponent<Rigidbody2D>()->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(body.GetComponent<SpriteRenderer>()->SharedMaterial()->Name(), "CopDead");
    EXPECT_FALSE(body.GetComponent<NavAgent>()->Enabled());
    EXPECT_TRUE(body.GetComponent<Animator>()->GetBool("isDeath"));
    EXPECT_FALSE(body.Find("LifeBar")->ActiveSelf());
    EXPECT_EQ(FindWithTag("AudioSource")->GetComponent<AudioSource>()->clip.name, "fx/28");
    // The body stays where it fell.
    Seconds(1.0);
    EXPECT_FALSE(body.IsDestroyPending());
    EXPECT_EQ(CountNamed("GiftCoin"), 1);
}

TEST_F(CopYard, TheDrawMadeAtStartPicksTheGift) {
    struct Case {
        int draw;
        const char* gift;  // nullptr: nothing
    };
    const Case cases[] = {
        {1, "GiftGoldenBullet"}, {3, "GiftGoldenBullet"}, {4, "GiftVest"}, {6, "GiftVest"},
        {7, "GiftCoin"},         {9, "GiftCoin"},         {10, nullptr},   {19, nullptr}};
    GameObject& root = world.w.Make("DropPoint");
    root.transform().SetPosition({3, 4});
    root.transform().SetRotation(30);
    for (const Case& c : cases) {
        CopController& cop = MakeCop({0, 0});
        cop.GoldenBullet = {"GiftGoldenBullet"};
        cop.Vest = {"GiftVest"};
        cop.Coin = {"GiftCoin"};
        cop.rootObject = &root;
        Step();
        EXPECT_GE(cop.powerUpGift, 1);
        EXPECT_LE(cop.powerUpGift, 19);
        cop.powerUpGift = c.draw;
        const int before =
            CountNamed("GiftGoldenBullet") + CountNamed("GiftVest") + CountNamed("GiftCoin");
        cop.ApplyDamage(100);
        Step(2);
        const int after =
            CountNamed("GiftGoldenBullet") + CountNamed("GiftVest") + CountNamed("GiftCoin");
        EXPECT_EQ(after - before, c.gift ? 1 : 0) << c.draw;
        if (c.gift) {
            GameObject* gift = nullptr;
            world.w.engine.ForEachObject([&](GameObject& o) {
                if (o.Name() == c.gift) gift = &o;  // the newest
            });
            ASSERT_NE(gift, nullptr);
            EXPECT_EQ(gift->transform().Position(), Vec2(3, 4)) << c.draw;
            EXPECT_NEAR(gift->transform().Rotation(), 30.0f, 1e-4) << c.draw;
        }
    }
}

TEST_F(CopYard, OnlyThePlayersShotsHurtButAnyShotRefreshesTheBar) {
    CopController& cop = MakeCop({0, 0});
    Step();
    EnemySlider& bar = *cop.lifeBarHolder;
    cop.ApplyDamage(1);  // life only: the bar waits for a hit
    EXPECT_EQ(cop.life, 4);
    EXPECT_EQ(bar.Value(), 5.0f);
    Shoot(cop, 2, "Untagged");
    EXPECT_EQ(cop.life, 4);
    Shoot(cop, 2, "PlayerBullet", /*withProjectile=*/false);
    EXPECT_EQ(cop.life, 4);
    EXPECT_EQ(bar.Value(), 4.0f);
    Shoot(cop, 2);
    EXPECT_EQ(cop.life, 2);
    EXPECT_EQ(bar.Value(), 2.0f);
    // The fill keeps its left end and loses the rest.
    const Transform& fill = bar.lifeBar->transform();
    EXPECT_NEAR(fill.LocalScale().x, 0.9f * 2 / 5, 1e-5);
    EXPECT_NEAR(fill.LocalPosition().x - fill.LocalScale().x / 2, -0.45f, 1e-5);
}

TEST_F(CopYard, AHitThatCountsFlashesTheCopRedForAMomentWithAThwack) {
    CopController& cop = MakeCop({0, 0});
    Step(2);
    SpriteRenderer& sprite = *cop.GetComponent<SpriteRenderer>();
    const Color own = sprite.color;
    Shoot(cop, 1);
    EXPECT_LT(sprite.color.g, own.g * 0.5f) << "red at once";
    EXPECT_EQ(sprite.color.r, own.r);
    GameObject* sound = cop.gameObject().Find("HitSound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetComponent<AudioSource>()->clip.name, ClipOf(Fx::HitCounted));
    Seconds(0.25);
    EXPECT_EQ(sprite.color, own) << "and back a moment later";
}

TEST_F(CopYard, ACrouchingPlayerIsSeenFromNearerAndStandingUpIsSeenInTheSameFrame) {
    PlacePlayer({-25, 0});
    struct Case {
        bool crouching;
        float distance;
        bool sighted;
    };
    const Case cases[] = {
        {true, 3.0f, true}, {true, 4.0f, false}, {false, 4.9f, true}, {false, 5.2f, false}};
    for (const Case& c : cases) {
        world.w.input().SetKey(Key::LeftShift, c.crouching);
        CopController& cop = MakeCop({-25 + c.distance, 0});
        // As a wandering cop has it once the player has been out of sight.
        cop.visionRadius = c.crouching ? 3.1f : 5.0f;
        Step(2);
        EXPECT_EQ(!cop.randomMove, c.sighted) << c.crouching << " " << c.distance;
        Destroy(cop.gameObject());
        Step();
    }

    // Crouching at 4: unseen for as long as the player keeps down...
    world.w.input().SetKey(Key::LeftShift, true);
    CopController& cop = MakeCop({-21, 0});
    cop.visionRadius = 3.1f;
    Step(20);
    EXPECT_TRUE(cop.randomMove);
    EXPECT_FLOAT_EQ(cop.visionRadius, 3.1f);
    EXPECT_FALSE(Agent(cop).Enabled());
    // ...and seen, and chased, in the frame the player stands up.
    world.w.input().SetKey(Key::LeftShift, false);
    Step();
    EXPECT_FALSE(cop.randomMove);
    EXPECT_FALSE(Anim(cop).GetBool("isRandomMove"));
    EXPECT_TRUE(Agent(cop).Enabled());
    EXPECT_FLOAT_EQ(cop.visionRadius, 36.7f);
}

TEST_F(CopYard, APlayerInsideTheInnerBoundIsNeverChasedButStillStruck) {
    PlacePlayer({-25, 0});
    CopController& cop = MakeCop({-24.2f, 0});
    cop.distancePlayerMin = 1.0f;
    cop.attackArea = 1.1f;
    Seconds(1.2);  // strikes land at 0.3 s and 0.8 s; the first direction draw is at 1.3 s
    EXPECT_TRUE(cop.randomMove);
    EXPECT_FALSE(Agent(cop).Enabled());
    EXPECT_EQ(player->PlayerLife(), 4);
}

TEST_F(CopYard, StrikesEveryHalfSecondWhileInReachWithAShakeAndItsOwnSound) {
    PlacePlayer({-25, 0});
    CopController& cop = MakeCop({-24.1f, 0});
    Step();  // it starts: strike checks at 0.2 s, then every 0.5 s; each lands 0.1 s later
    auto& shake = *FindObjectOfType<CameraShakeController>();
    auto& camera = *shake.GetComponent<VirtualCamera>();
    const int lifeAtStart = player->PlayerLife();
    Seconds(0.25);
    EXPECT_EQ(player->PlayerLife(), lifeAtStart);
    EXPECT_EQ(camera.noiseAmplitude, 0.0f);
    Seconds(0.1);  // 0.35 s
    EXPECT_EQ(player->PlayerLife(), lifeAtStart - 1);
    EXPECT_EQ(camera.noiseAmplitude, 1.0f);
    EXPECT_NEAR(shake.timer, 0.2f, 0.06f);
    EXPECT_EQ(cop.GetComponent<AudioSource>()->clip.name, "fx/27");
    EXPECT_TRUE(Anim(cop).GetBool("isAttacking"));
    EXPECT_EQ(Agent(cop).speed, 0.0f);
    Seconds(0.4);  // 0.75 s
    EXPECT_EQ(player->PlayerLife(), lifeAtStart - 1);
    Seconds(0.1);  // 0.85 s
    EXPECT_EQ(player->PlayerLife(), lifeAtStart - 2);
    Seconds(1.0);  // 1.85 s: two more
    EXPECT_EQ(player->PlayerLife(), lifeAtStart - 4);

    // Out of reach: the next check clears the strike and sets the chase speed.
    PlacePlayer({-21, 0});
    Seconds(0.5);
    EXPECT_FALSE(Anim(cop).GetBool("isAttacking"));
    EXPECT_EQ(Agent(cop).speed, 5.5f);
}

TEST_F(CopYard, ChasesRoundTheWallAndGivesUpTheDestinationPast36Point7) {
    player->SetIsVulnerable(false);  // a dead player would end the chase and restart the scene
    PlacePlayer({6, 3});
    CopController& cop = MakeCop({3, 3});
    Step(2);
    ASSERT_FALSE(cop.randomMove);
    cop.moveDraw = 99;  // any later draw would show here
    // Behind the wall: the cop goes round its foot to get there.
    PlacePlayer({16, 3});
    float nearest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        Step();
        const Vec2 at = cop.transform().Position();
        // Never through the wall (x 10 to 12, from the top down to y -2).
        EXPECT_FALSE(at.x > 10.2f && at.x < 11.8f && at.y > -1.8f) << at.x << " " << at.y;
        nearest = std::min(nearest, Vec2::Distance(at, {16, 3}));
    }
    EXPECT_LT(nearest, 1.5f);

    // Within 36.7 the chase goes on and the destination follows the player...
    PlacePlayer({-14, 0});
    Step(3);
    EXPECT_FLOAT_EQ(cop.visionRadius, 36.7f);
    EXPECT_EQ(Agent(cop).Destination(), Vec2(-14, 0));
    // ...beyond it the cop walks on to the last destination, stops there and
    // does not wander again.
    Seconds(1.0);
    PlacePlayer({-29, -6});
    Step(2);
    ASSERT_GT(cop.distancePlayer, 36.7f);
    Seconds(12.0);
    EXPECT_EQ(Agent(cop).Destination(), Vec2(-14, 0));
    EXPECT_LT(Vec2::Distance(cop.transform().Position(), {-14, 0}), 1.5f);
    EXPECT_FALSE(cop.randomMove);
    EXPECT_EQ(cop.moveDraw, 99);
    EXPECT_FLOAT_EQ(cop.visionRadius, 5.0f);
}

TEST_F(CopYard, OnlyAPlayerLifeOfExactlyZeroSendsTheCopBackToWandering) {
    for (const int life : {-1, 0}) {
        PlacePlayer({-25, 0});
        player->SetPlayerLife(6);
        CopController& cop = MakeCop({-22, 0});
        Step(2);
        ASSERT_FALSE(cop.randomMove);
        player->SetPlayerLife(life);
        Step(2);
        EXPECT_EQ(cop.randomMove, life == 0) << life;
        EXPECT_EQ(Anim(cop).GetBool("isRandomMove"), life == 0) << life;
        EXPECT_EQ(Agent(cop).Enabled(), life != 0) << life;
        Destroy(cop.gameObject());
        Step();
    }
}

TEST_F(CopYard, StandsStillUntilTheFirstDrawAt1Point3SecondsAndWalksDiagonalsAtFullSpeed) {
    PlacePlayer({-25, 0});
    CopController& cop = MakeCop({10, -5});
    cop.randomMoveSpeed = 2.0f;
    Step();
    const Vec2 start = cop.transform().Position();
    Seconds(0.5);
    EXPECT_EQ(cop.moveDraw, 0);
    EXPECT_EQ(cop.transform().Position(), start);

    cop.moveDraw = 7;  // up and right
    Seconds(0.5);
    const Vec2 moved = cop.transform().Position() - start;
    EXPECT_NEAR(moved.Length(), 1.0f, 0.03f);
    EXPECT_NEAR(moved.x, moved.y, 0.02f);
    EXPECT_FLOAT_EQ(Anim(cop).GetFloat("Speed"), std::sqrt(2.0f));
    EXPECT_EQ(Anim(cop).GetFloat("RunRandomX"), 1.0f);

    cop.moveDraw = 99;  // not a direction: stands, still facing the last one
    const Vec2 stopped = cop.transform().Position();
    Seconds(0.25);  // 1.25 s
    EXPECT_EQ(cop.moveDraw, 99);
    EXPECT_EQ(cop.transform().Position(), stopped);
    EXPECT_EQ(Anim(cop).GetFloat("Speed"), 0.0f);
    EXPECT_EQ(Anim(cop).GetFloat("IdleRandomX"), 1.0f);
    Seconds(0.1);  // 1.35 s
    EXPECT_GE(cop.moveDraw, 0);
    EXPECT_LE(cop.moveDraw, 8);
}

TEST(CopDirections, EachCodeHasItsDirectionAndOthersStandStill) {
    const std::pair<int, Vec2> cases[] = {{0, {0, 0}},  {1, {1, 0}},   {2, {0, 1}},  {3, {0, -1}},
                                          {4, {-1, 0}}, {5, {-1, -1}}, {6, {1, -1}}, {7, {1, 1}},
                                          {8, {-1, 1}}, {9, {0, 0}},   {-1, {0, 0}}};
    for (const auto& [code, direction] : cases)
        EXPECT_EQ(GroundEnemy::WalkDirection(code), direction) << code;
}

// The bank entry as a player finds it: cops about, none of them in sight of
// the spawn, each with a full life bar.
TEST(BankEntryCops, NoneSeesThePlayerAtTheSpawn) {
    ServicesWorld world{"bank-cops"};
    world.Save().lastChackPointPos = {0, 1};
    world.w.engine.LoadSceneNow("BankEntry_PC");
    world.w.StepSeconds(1.0);
    const std::vector<CopController*> cops = FindObjectsOfType<CopController>();
    EXPECT_GE(cops.size(), 3u);
    for (CopController* cop : cops) {
        EXPECT_TRUE(cop->randomMove) << cop->gameObject().Name();
        EXPECT_GT(cop->distancePlayer, cop->visionRadius) << cop->gameObject().Name();
        ASSERT_TRUE(cop->lifeBarHolder);
        const EnemySlider& bar = *cop->lifeBarHolder;
        EXPECT_EQ(bar.Value(), bar.maxValue);
        EXPECT_EQ(bar.maxValue, static_cast<float>(cop->life));
    }
}

}  // namespace
}  // namespace vb::test
