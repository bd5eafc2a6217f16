/*
 * Checks how the player walks, crouches, dashes, takes hits, dies and aims, using a player
 * assembled in code instead of a loaded scene. The rig builds and wires the objects, wakes the
 * player and runs one frame; tests then set keys or the pointer, or call the player directly, and
 * read life, velocity, animator flags and sound clips. Input and aim show up only after a step, so
 * most checks follow one. The last test builds its own mobile world, where speed follows other
 * rules than on PC.
 */
#include <gtest/gtest.h>

#include "ServicesWorld.hpp"
#include "platform/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/CrouchButton.hpp"
#include "player/DashPlayer.hpp"
#include "player/PlayerController.hpp"
#include "player/WeaponHolder.hpp"

namespace vb::test {
namespace {

// A player put together by hand, as a skin template would be.
struct PlayerRig {
    explicit PlayerRig(ServicesWorld& s) : w(s.w) {
        // PointAt() goes through Camera::Main() to turn world points into screen points, so the
        // rig needs a camera with this tag.
        w.Make("Main Camera").AddComponent<Camera>().gameObject().SetTag("MainCamera");
        // This source is not wired into any field of the player. The tests read which clip a hit
        // has put on it.
        GameObject& hurtObject = w.Make("HurtSound");
        hurtObject.SetTag("AudioHitPlayer");
        hurt = &hurtObject.AddComponent<AudioSource>();
        GameObject& loopObject = w.Make("LoopSound");
        loopObject.SetTag("LoopGun");
        loop = &loopObject.AddComponent<AudioSource>();

        object = &w.Make("Player");
        object->SetActive(false);  // wired up before it wakes, as a template is
        object->SetTag("Player");
        body = &object->AddComponent<Rigidbody2D>();
        box = &object->AddComponent<BoxCollider2D>();
        animator = &object->AddComponent<Animator>();
        player = &object->AddComponent<PlayerController>();
        dash = &object->AddComponent<DashPlayer>();
        GameObject& holderObject = w.Make("WeaponHolder", object);
        holder = &holderObject.AddComponent<WeaponHolder>();
        gun = &w.Make("Gun", &holderObject);
        gunSprite = &gun->AddComponent<SpriteRenderer>();
        light = &w.Make("Light", object).AddComponent<Animator>();
        holder->gun = gun;
        holder->gunRenderer = gunSprite;
        holder->player = object;
        // The player gets both the holder's object and its component: death removes the object,
        // while the component carries the aim.
        player->weaponHolder = &holderObject;
        player->_weaponHolder = holder;
        player->_ballLightAnimator = light;
        player->_playerRigidbody = body;
        player->_playerBoxCollider = box;
        // The tests count on these numbers: six points of life, and a dash of 0.2 s followed by a
        // cooldown of 1 s.
        player->playerLife = 6;
        player->dashTime = 0.2f;
        player->dashCooldown = 1.0f;
        object->SetActive(true);
        w.Step();
    }

    // Points the mouse at a world point.
    void PointAt(Vec2 world) { w.input().SetPointer(Camera::Main()->WorldToScreenPoint(world)); }

    // The world owns everything pointed to below, so a rig must not outlive the ServicesWorld it
    // was built from.
    TestWorld& w;
    GameObject* object;
    GameObject* gun;
    Rigidbody2D* body;
    BoxCollider2D* box;
    Animator* animator;
    Animator* light;
    PlayerController* player;
    DashPlayer* dash;
    WeaponHolder* holder;
    SpriteRenderer* gunSprite;
    AudioSource* hurt;
    AudioSource* loop;
};

class PlayerOnPc : public ::testing::Test {
protected:
    ServicesWorld s{"player"};
    // Declared after `s` because it is built from it; members are initialised in the order they
    // are declared.
    PlayerRig rig{s};
    TestWorld& w = s.w;
};

TEST_F(PlayerOnPc, TrailMaterialFollowsTheDashAngle) {
    PlayerController& p = *rig.player;
    const auto make = [](const char* n) { return std::make_shared<Material>(n, "sprite"); };
    p.leftMaterial = make("left");
    p.rightMaterial = make("right");
    p.topMaterial = make("top");
    p.bottomMaterial = make("bottom");
    p.leftTopMaterial = make("leftTop");
    p.rightTopMaterial = make("rightTop");
    // Bands start at their lower edge: 5.9 is still "right" and 6.0 is already "rightTop", and 84,
    // 96 and 174 begin the next ones likewise. "left" runs on through 180 to the negative side as
    // far as -96. An angle of -95.5 lies in no band and gives a null material.
    const std::vector<std::pair<float, const char*>> cases = {
        {-90.0f, "bottom"}, {-83.5f, "bottom"}, {-84.0f, "bottom"}, {-82.0f, "right"},
        {180.0f, "left"},   {-96.0f, "left"},   {174.0f, "left"},   {0.0f, "right"},
        {5.9f, "right"},    {6.0f, "rightTop"}, {45.0f, "rightTop"}, {84.0f, "top"},
        {95.9f, "top"},     {96.0f, "leftTop"}, {135.0f, "leftTop"}, {-95.5f, nullptr},
    };
    for (const auto& [angle, expected] : cases) {
        const MaterialRef m = p.TrailMaterialFor(angle);
        if (!expected) {
            EXPECT_EQ(m, nullptr) << angle;
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the material.
            ASSERT_NE(m, nullptr) << angle;
            EXPECT_EQ(m->Name(), expected) << angle;
        }
    }
}

TEST_F(PlayerOnPc, WalksWithTheKeysAndWritesTheSpeedEveryFrame) {
    w.input().SetKey(Key::D, true);
    w.input().SetKey(Key::W, true);
    w.Step();
    EXPECT_NEAR(rig.player->direction.x, 0.7071f, 1e-3);
    // Both keys give a direction of (0.7071, 0.7071), whose length is 1, so the speed stays 5
    // instead of growing to about 7.07.
    EXPECT_NEAR(rig.body->Velocity().Length(), 5.0f, 1e-3);  // a diagonal is no faster
    rig.player->playerSpeed = 1.0f;  // e.g. a smoke tube
    w.Step();
    // On PC the speed is written again each frame, so a value set from outside lasts only until
    // the next step. The mobile test below expects the opposite.
    EXPECT_EQ(rig.player->playerSpeed, 5.0f);
    w.input().SetKey(Key::LeftShift, true);
    w.Step();
    EXPECT_TRUE(rig.player->IsCrouching());
    EXPECT_EQ(rig.player->playerSpeed, 3.0f);
    EXPECT_TRUE(rig.animator->GetBool("isCrouching"));
}

TEST_F(PlayerOnPc, TwoHitsWithinTheDamageWindowTakeLifeOnce) {
    PlayerController& p = *rig.player;
    p.ApplyDamage(1);
    EXPECT_EQ(p.playerLife, 5);
    EXPECT_TRUE(rig.animator->GetBool("hitDamage"));
    EXPECT_EQ(rig.hurt->clip.name, "fx/2");
    // The window ends somewhere between 0.2 s and 0.32 s after a hit. The refused hit does not
    // extend it: the next one is accepted only 0.12 s later, taking life from 5 to 3.
    w.StepSeconds(0.2);
    p.ApplyDamage(1);
    EXPECT_EQ(p.playerLife, 5);
    w.StepSeconds(0.12);  // 0.32 s after the first hit
    p.ApplyDamage(2);
    EXPECT_EQ(p.playerLife, 3);
    w.StepSeconds(0.15);
    // The animator flag drops sooner than the window closes: it is down 0.15 s after a hit, while
    // a second hit at 0.2 s was still refused.
    EXPECT_FALSE(rig.animator->GetBool("hitDamage"));
}

TEST_F(PlayerOnPc, NoDamageWhileDashingOrCoolingDownButTheFacingIsSet) {
    PlayerController& p = *rig.player;
    w.input().SetKey(Key::D, true);
    // This step sets the player walking right before the dash begins. StartDash() then changes the
    // flag and the velocity at once, with no step between.
    w.Step();
    rig.dash->StartDash();
    EXPECT_TRUE(p.isDashing);
    EXPECT_NEAR(rig.body->Velocity().x, p.dashpower, 1e-3);
    w.StepSeconds(0.3);  // the dash is over; the cooldown runs
    EXPECT_FALSE(p.isDashing);
    EXPECT_FALSE(p.CanDash());
    // Aiming straight up makes the facing easy to tell: the refused hit must still write a DamageY
    // of 1.
    rig.PointAt(rig.gun->transform().Position() + Vec2{0, 3});
    w.Step();
    p.ApplyDamage(3);
    EXPECT_EQ(p.playerLife, 6);
    EXPECT_FALSE(rig.animator->GetBool("hitDamage"));
    EXPECT_NEAR(rig.animator->GetFloat("DamageY"), 1.0f, 1e-3);
    // By now 1.3 s have passed since the dash began, more than its 0.2 s plus the 1 s cooldown.
    w.StepSeconds(1.0);
    EXPECT_TRUE(p.CanDash());
}

TEST_F(PlayerOnPc, DeathStopsTheBodyRemovesTheGunAndRepeatsTheKilledSound) {
    PlayerController& p = *rig.player;
    // Taken before the hit, since a Ref tests false once its object is destroyed and so shows that
    // the holder is gone.
    Ref<GameObject> gunHolder = p.weaponHolder;
    // The key stays down through the death, so the zero velocity below also shows that a dead
    // player no longer walks.
    w.input().SetKey(Key::D, true);
    p.ApplyDamage(6);
    EXPECT_EQ(rig.hurt->clip.name, "fx/3");
    w.Step(2);
    EXPECT_TRUE(p.isDeath);
    EXPECT_FALSE(gunHolder);
    EXPECT_FALSE(rig.box->Enabled());
    EXPECT_EQ(rig.body->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rig.body->Velocity(), Vec2{});
    EXPECT_TRUE(rig.animator->GetBool("isDeath"));
    // The clip is cleared so that finding "fx/3" again can only come from the later hit.
    rig.hurt->clip = {};
    w.StepSeconds(0.5);
    p.ApplyDamage(1);
    EXPECT_EQ(rig.hurt->clip.name, "fx/3");
    EXPECT_EQ(p.playerLife, -1);  // life still goes down; it was gone already
}

TEST_F(PlayerOnPc, AnInvulnerablePlayerLosesNoLife) {
    rig.player->SetIsVulnerable(false);
    rig.player->ApplyDamage(5);
    EXPECT_EQ(rig.player->playerLife, 6);
}

// The debug switch of replays: hits leave no mark at all, and the player is
// hurt as before once it is off again.
TEST_F(PlayerOnPc, TheInvulnerableDebugSwitchTurnsAwayEveryHitAndOnlyThat) {
    PlayerController& p = *rig.player;
    PlayerController::SetDebugInvulnerable(true);
    p.ApplyDamage(6);
    w.Step(2);
    EXPECT_EQ(p.playerLife, 6);
    EXPECT_FALSE(p.isDeath);
    EXPECT_FALSE(rig.animator->GetBool("hitDamage"));
    EXPECT_NE(rig.hurt->clip.name, "fx/2");
    // The switch is static and outlives this player, so leaving it on would turn away hits in
    // later tests of the same run. The checks above are EXPECTs, which let the test reach this
    // line even when one fails.
    PlayerController::SetDebugInvulnerable(false);
    p.ApplyDamage(1);
    EXPECT_EQ(p.playerLife, 5);
}

TEST_F(PlayerOnPc, TheGunFlipsPastNinetyAndGoesBehindWhenPointingUp) {
    struct Aim {
        float degrees;
        bool flipped;
        int order;
    };
    // The gun is behind the character from 27 to 152 degrees and in front again at 153. The flip
    // is separate and depends on the side: 91, 153 and -135 point left and are flipped.
    const std::vector<Aim> cases = {{0, false, 1},    {26, false, 1},  {27, false, -1},
                                    {90, false, -1},  {91, true, -1},  {152, true, -1},
                                    {153, true, 1},   {-45, false, 1}, {-135, true, 1}};
    for (const Aim& a : cases) {
        // Read again for every row, so that the pointer lies 3 units from where the gun is now and
        // at exactly the wanted angle.
        const Vec2 gunAt = rig.gun->transform().Position();
        rig.PointAt(gunAt + Vec2{1, 0}.Rotated(a.degrees) * 3.0f);
        w.Step();
        EXPECT_NEAR(rig.holder->WeaponAngle(), a.degrees > 180 ? a.degrees - 360 : a.degrees, 0.05)
            << a.degrees;
        EXPECT_EQ(rig.gun->transform().LocalScale().y < 0, a.flipped) << a.degrees;
        EXPECT_EQ(rig.gunSprite->sortingOrder, a.order) << a.degrees;
    }
    // The character faces where the gun aimed (the aim runs after it, so a frame later).
    w.Step();
    EXPECT_NEAR(rig.animator->GetFloat("IdleX"), rig.holder->GunDirection().x, 1e-5);
}

TEST_F(PlayerOnPc, APointerOnTheGunKeepsTheLastDirectionAndAPausedClockFreezesTheAim) {
    rig.PointAt(rig.gun->transform().Position() + Vec2{0, 2});
    w.Step();
    const Vec2 up = rig.holder->GunDirection();
    rig.PointAt(rig.gun->transform().Position());
    w.Step();
    // A pointer on the gun gives no direction at all. Keeping the old one leaves y near 1, where a
    // recomputed one could not.
    EXPECT_NEAR(rig.holder->GunDirection().y, up.y, 1e-5);
    Time::SetTimeScale(0.0f);
    // With the clock running, this aim to the left would bring y down to 0.
    rig.PointAt(rig.gun->transform().Position() + Vec2{-2, 0});
    w.Step();
    EXPECT_NEAR(rig.holder->GunDirection().y, up.y, 1e-5);
}

TEST(PlayerOnMobile, SpeedChangesOnlyWhenTheCrouchButtonToggles) {
    ServicesWorld s("player-mobile", true);
    // The button is made before the rig, so it already exists when the player wakes.
    auto& button = s.w.Make("CrouchButton").AddComponent<CrouchButton>();
    PlayerRig rig(s);
    s.w.Step();
    rig.player->playerSpeed = 1.5f;  // e.g. a smoke tube
    s.w.Step(3);
    // Three frames pass and the outside value stays, as nothing has toggled the crouch.
    EXPECT_EQ(rig.player->playerSpeed, 1.5f);
    button.Crouch();
    EXPECT_TRUE(rig.player->IsCrouching());
    // The toggle writes the new speed at once, 3 when crouching and 5 when standing, replacing the
    // 1.5 without a step.
    EXPECT_EQ(rig.player->playerSpeed, 3.0f);
    button.Crouch();
    EXPECT_FALSE(rig.player->IsCrouching());
    EXPECT_EQ(rig.player->playerSpeed, 5.0f);
}

}  // namespace
}  // namespace vb::test
