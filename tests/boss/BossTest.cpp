/*
 * Plays the boss fight in a simulated world, stepping time by hand and checking the boss, its
 * weapons, its behaviour tree, the sounds and the save. Tests of a single part quiet the boss
 * first, then work that part themselves or give the tree one task through RunOnly; others leave
 * the tree running and watch it. Many timings are checked from both sides, just before the moment
 * and just after. Choices builds a world of its own from a seed, so that whole sequences of
 * attacks can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossVault.hpp"
#include "platform/render/SpriteFlash.hpp"
#include "player/HitFeedback.hpp"
#include "boss/Boss01_Slider.hpp"
#include "platform/behaviour/BehaviourTree.hpp"
#include "services/SaveSystem.hpp"

namespace vb::test {
namespace {

Vec2 PointOf(BossVault& vault, int index) {
    return vault.At("BossWaypoints/Waypoint" + std::to_string(index)).transform().Position();
}

TEST_F(BossVault, JumpsFromRestingPointToRestingPointAndCannotBeHurtInTheAir) {
    Enter();
    QuietBoss();
    Boss01_MovementController& m = Movement();
    // Checked at 1.9 s and again at 2.1 s after the jump is asked for, either side of this wait.
    m.waitMove = 2.0f;
    std::vector<int> landings;
    for (int jump = 0; jump < 4; ++jump) {
        const Vec2 from = BossObject().transform().Position();
        const int thuds = SoundsPlayed(Fx::BossLanding);
        m.SetMove(true);
        Seconds(1.9);
        EXPECT_TRUE(Boss().IsVulnerable()) << "resting, jump " << jump;
        EXPECT_EQ(BossObject().transform().Position(), from);
        Seconds(0.2);
        EXPECT_FALSE(Boss().IsVulnerable()) << "crouching for the leap";
        EXPECT_EQ(BossObject().transform().Position(), from) << "not off the ground yet";
        int frames = 0;
        // Move() stays true until the landing. The cap of 600 frames turns a leap that does not
        // end into a failed check and not a hang.
        while (m.Move() && ++frames < 600) {
            Step();
            EXPECT_FALSE(Boss().IsVulnerable());
        }
        landings.push_back(m.currentWaypointIndex);
        EXPECT_LT(Vec2::Distance(BossObject().transform().Position(),
                                 PointOf(*this, m.currentWaypointIndex)),
                  0.1f);
        Step();
        EXPECT_EQ(SoundsPlayed(Fx::BossLanding) - thuds, 1) << "one thud a landing";
        Boss().SetIsVulnerable(true);  // what the movement task does on landing
    }
    EXPECT_EQ(landings, (std::vector<int>{4, 8, 4, 0}));
}

TEST_F(BossVault, TheMovementTaskEndsOnLandingWithTheBossVulnerableAgain) {
    Enter();
    Movement().waitMove = 2.0f;
    // Here the tree runs by itself, so making the boss vulnerable again is the task's doing, where
    // the test above did it by hand.
    ASSERT_EQ(Tree().RunningTask(), "Boss01_Movement");
    Seconds(1.9);
    EXPECT_TRUE(Boss().IsVulnerable());
    Seconds(0.2);
    EXPECT_FALSE(Boss().IsVulnerable());
    int frames = 0;
    while (Tree().RunningTask() == "Boss01_Movement" && ++frames < 600) Step();
    EXPECT_TRUE(Boss().IsVulnerable());
    EXPECT_EQ(Movement().currentWaypointIndex, 4);
    EXPECT_FALSE(Movement().Move());
}

// The tree's choices, task by task, over `rounds` jumps, with the player
// out of harm's way.
std::vector<std::string> Choices(std::uint64_t seed, int rounds) {
    // Declared first so that it is destroyed last and covers the world for its whole life.
    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "world"};
    ServicesWorld world("boss-tree", false, seed);
    // The save data goes in before the scene loads, so that the scene's objects can find it when
    // they start.
    world.Save().lastChackPointPos = {0.0f, 11.5f};
    world.Save().cutBoss01Passed = true;
    world.w.engine.LoadSceneNow("FinalVault_PC");
    world.w.Step();
    FindObjectOfType<PlayerController>()->SetIsVulnerable(false);
    GameObject& boss = *world.w.engine.ActiveScene().FindPath("Places/Boss01");
    auto* runner = boss.GetComponent<BehaviourTreeRunner>();
    auto* anim = boss.GetComponent<Animator>();
    // The kick task is over in the frame it starts (the clip lands the kick
    // later), so kicks are told by the boss winding one up.
    std::vector<std::string> tasks;
    std::string lastState, lastTask;
    int jumps = 0;
    // Runs on to the leap after the last wanted round, since that leap shows the round to be
    // complete. With 6 rounds it stops at the seventh leap, whose entry is dropped below, leaving
    // 18 names. The limit of 18000 frames ends a run in which the tree gets stuck; the last entry
    // may then be an attack, which stays.
    for (int frame = 0; frame < 60 * 60 * 5 && jumps <= rounds; ++frame) {
        const std::string task = runner->RunningTask();
        // A task counts as started when the name differs from the frame before. Waits are left out
        // of the list but still remembered in lastTask, so the same attack on both sides of a wait
        // is listed twice.
        std::string started = task != lastTask && task != "WaitSeconds" ? task : "";
        if (anim->CurrentState() == "Kick_Preparation" && lastState != "Kick_Preparation")
            started = "Boss01_Kick";
        lastState = anim->CurrentState();
        lastTask = task;
        if (!started.empty()) {
            tasks.push_back(started);
            jumps += started == "Boss01_Movement";
        }
        world.w.Step();
    }
    if (!tasks.empty() && tasks.back() == "Boss01_Movement") tasks.pop_back();
    return tasks;
}

TEST(BossTree, LeapsThenAttacksTwiceAtRandomAndTheSameSeedPicksTheSame) {
    const int rounds = 6;
    const std::vector<std::string> picked = Choices(7, rounds);
    // One leap and two attacks a round: 6 * 3 = 18 entries, with leaps at 0, 3, 6 and so on, and
    // 12 attacks between them.
    ASSERT_EQ(picked.size(), static_cast<std::size_t>(rounds * 3));
    int kinds[3] = {};
    for (std::size_t i = 0; i < picked.size(); ++i) {
        if (i % 3 == 0) {
            EXPECT_EQ(picked[i], "Boss01_Movement") << i;
            continue;
        }
        kinds[0] += picked[i] == "Boss01_MiniGun";
        kinds[1] += picked[i] == "Boss01_BallisticMissile";
        kinds[2] += picked[i] == "Boss01_Kick";
        EXPECT_NE(picked[i], "Boss01_Movement") << i;
    }
    EXPECT_EQ(kinds[0] + kinds[1] + kinds[2], rounds * 2);
    EXPECT_GT(kinds[0], 0);
    EXPECT_GT(kinds[1], 0);
    EXPECT_GT(kinds[2], 0);
    EXPECT_EQ(Choices(7, rounds), picked);
    // If another seed gave the same list, the equality above could come from a fixed order and
    // would say nothing about the seed.
    EXPECT_NE(Choices(8, rounds), picked);
}

TEST_F(BossVault, HitsCountOnlyWhileTheBossIsOpenAndTheBarShowsTheLifeEitherWay) {
    Enter();
    QuietBoss();
    struct Case {
        const char* what;
        bool vulnerable;
        int playerLife;
        int damage;
        int lifeAfter;
    };
    // The fatal row comes last because a dying boss takes no more hits, and the other rows need a
    // living one. Damage beyond the life left stops at zero: 20 - 30 gives 0, not -10.
    const Case cases[] = {{"resting", true, 6, 5, 15},
                          {"in the air", false, 6, 5, 20},
                          {"the player down", true, 0, 5, 20},
                          {"a blow beyond its life", true, 6, 30, 0}};
    Animator& frame = *Boss()._moldingBoss01Anim;
    Animator& fill = *Boss()._fillBoss01Anim;
    int hits = 0, shrugs = 0;
    for (const Case& c : cases) {
        Boss().bossLife = 20;
        Boss()._boss01Slider->SetLife(17);  // a stale bar, to see it refreshed
        Boss().SetIsVulnerable(c.vulnerable);
        player->SetPlayerLife(c.playerLife);
        // A trigger set by the row before might still be standing, and GetBool below would take it
        // for this row's.
        frame.ResetTrigger("Damage");
        fill.ResetTrigger("ChangeColor");
        Shoot(c.damage);
        player->SetPlayerLife(6);
        EXPECT_EQ(Boss().BossLife(), c.lifeAfter) << c.what;
        EXPECT_FLOAT_EQ(Boss()._boss01Slider->Value(), static_cast<float>(c.lifeAfter)) << c.what;
        const bool counted = c.lifeAfter != 20;
        EXPECT_EQ(frame.GetBool("Damage"), counted) << c.what;
        // Seen and heard either way, told apart.
        const SpriteFlash& flash = *Boss().GetComponent<SpriteFlash>();
        EXPECT_TRUE(flash.Flashing()) << c.what;
        EXPECT_EQ(flash.Tint(), counted ? HitFeedback::kHitTint : HitFeedback::kShrugTint) << c.what;
        // The conditional picks one running total and raises it, so a hit must add exactly one hit
        // sound and a shrug exactly one shrug sound. By the end of the rows both totals are 2.
        EXPECT_EQ(SoundsPlayed(counted ? Fx::HitCounted : Fx::HitShrugged),
                  ++(counted ? hits : shrugs))
            << c.what;
        EXPECT_EQ(fill.GetBool("ChangeColor"), counted) << c.what;
        EXPECT_EQ(Boss().Dying(), c.lifeAfter == 0) << c.what;
    }
    // Once down, nothing more happens to it.
    Shoot(30);
    EXPECT_EQ(Boss().BossLife(), 0);
    Seconds(1.0);
    EXPECT_EQ(SoundsPlayed(Fx::BossDeathSteam), 1) << "the death clip played once";
}

TEST_F(BossVault, DeathStopsTheFightAndFourPointSevenSecondsLaterOpensTheWayAndIsSaved) {
    Enter();
    bool savedDead = false;
    // The listener is set on the class and writes to a local by reference, so it has to be cleared
    // before this test returns.
    SaveSystem::SetSaveListener(
        [&](const SaveData& d) { savedDead = d.boss01Dead && d.alarmTriggered; });
    ASSERT_TRUE(Boss().IsVulnerable());
    Seconds(0.5);
    Shoot(Boss().BossLife());
    EXPECT_FALSE(Tree().Enabled());
    EXPECT_FALSE(player->isVulnerable);
    EXPECT_FALSE(At("Places/Boss01/GunBarrel/MiniGunSpark").ActiveSelf());
    EXPECT_EQ(BossObject().GetComponent<Rigidbody2D>()->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(Boss().bossRend->SharedMaterial()->Name(), "BossDead01");
    EXPECT_TRUE(Boss()._sliderBackBoss01Anim->GetBool("ShortCircuit"));
    // Fetched now, since the controller component has left the boss by the time these animators
    // are checked.
    Animator* bar = Boss()._lifeBarBoss01Anim.Get();
    Animator* frame = Boss()._moldingBoss01Anim.Get();

    // A missile still in the air hurts no one now.
    const int life = player->PlayerLife();
    GameObject& missile = *Launcher().pooledBullets.front();
    missile.transform().SetPosition(player->transform().Position() + Vec2{0.3f, -0.3f});
    missile.SetActive(true);
    missile.GetComponent<BallisticMissile1>()->Explode();
    Step(2);
    EXPECT_EQ(player->PlayerLife(), life);

    // Steam, then the short circuit half a second on, then oil four seconds after that.
    EXPECT_EQ(SoundsPlayed(Fx::BossDeathSteam), 1);
    EXPECT_EQ(SoundsPlayed(Fx::BossDeathCircuit), 0);
    // The waits add up to 0.55, 4.5 and 4.75 s, plus the two frames stepped above. That is just
    // past the circuit at 0.5, at the oil at 4.5 with the save still to come, and past the ending
    // at 4.7.
    Seconds(0.55);
    EXPECT_EQ(SoundsPlayed(Fx::BossDeathCircuit), 1);
    EXPECT_EQ(SoundsPlayed(Fx::BossDeathOil), 0);
    Seconds(3.95);
    EXPECT_EQ(SoundsPlayed(Fx::BossDeathOil), 1);
    EXPECT_FALSE(savedDead);
    EXPECT_TRUE(At("Places/WallLimitPlayer").ActiveSelf());
    Seconds(0.25);
    EXPECT_TRUE(savedDead);
    EXPECT_TRUE(Save().boss01Dead && Save().alarmTriggered);
    EXPECT_FALSE(At("Places/WallLimitPlayer").ActiveSelf());
    EXPECT_FALSE(bar->GetBool("Appearing"));
    EXPECT_TRUE(bar->GetBool("Disappearing"));
    EXPECT_TRUE(frame->GetBool("Death"));
    EXPECT_EQ(BossObject().GetComponent<SpriteRenderer>()->SharedMaterial()->Name(), "BossDead02");
    EXPECT_EQ(BossObject().GetComponent<Boss01_Controller>(), nullptr);
    SaveSystem::SetSaveListener({});
}

// A tree of one task on the boss, run once.
void RunOnly(BehaviourTreeRunner& runner, const char* task) {
    const Json root = {{"root", {{"task", task}, {"bossMaterial", "Boss"}}}};
    runner.repeat = false;
    runner.SetTree(std::make_shared<const BehaviourTree>(
        BehaviourTree::Parse(root, task, std::string("test tree ") + task)));
}

TEST_F(BossVault, TheMiniGunTaskRunsUntilTheGunIsDoneAndTheSparkFollowsTheSpray) {
    Enter();
    QuietBoss();
    player->SetIsVulnerable(false);
    // The first frame, 1.4 s and 0.7 s come to just over 2.1 s, so the gun passes this limit
    // during the last wait. The preparation clip counts towards it.
    MiniGun().shootTime = 2.0f;
    Animator& anim = *BossObject().GetComponent<Animator>();
    Animator& spark = *At("Places/Boss01/GunBarrel/MiniGunSpark").GetComponent<Animator>();
    Tree().SetEnabled(true);
    RunOnly(Tree(), "Boss01_MiniGun");
    Step();
    EXPECT_EQ(Tree().RunningTask(), "Boss01_MiniGun");
    EXPECT_EQ(anim.CurrentState(), "MiniGun_Preparation");
    EXPECT_TRUE(MiniGun().CanShoot());
    EXPECT_FALSE(spark.GetBool("ActiveSpark"));
    Seconds(1.4);
    EXPECT_EQ(anim.CurrentState(), "MiniGun_Shooting");
    EXPECT_TRUE(spark.GetBool("ActiveSpark"));
    EXPECT_EQ(Tree().Status(), TaskStatus::Running);
    Seconds(0.7);
    EXPECT_EQ(Tree().Status(), TaskStatus::Success);
    EXPECT_EQ(Tree().RunningTask(), "");
    EXPECT_FALSE(MiniGun().CanShoot());
    EXPECT_EQ(MiniGun().timeCount, 0.0f);
    Step(2);
    EXPECT_EQ(anim.CurrentState(), "Idle");
    EXPECT_FALSE(spark.GetBool("ActiveSpark"));
}

TEST_F(BossVault, TheMissileTaskRunsUntilTheLauncherIsDoneAndResetsItsCounts) {
    Enter();
    QuietBoss();
    player->SetIsVulnerable(false);
    // Still running after 2.4 s and done after 2.6 s, either side of this limit.
    Launcher().shootTime = 2.5f;
    Animator& anim = *BossObject().GetComponent<Animator>();
    Tree().SetEnabled(true);
    RunOnly(Tree(), "Boss01_BallisticMissile");
    Step();
    EXPECT_EQ(anim.CurrentState(), "BallisticMissile_Preparation");
    EXPECT_TRUE(Launcher().CanShoot());
    Seconds(2.4);
    EXPECT_EQ(Tree().Status(), TaskStatus::Running);
    EXPECT_GT(Launcher().shootRightTimeCount, 0.0f);
    Seconds(0.2);
    EXPECT_EQ(Tree().Status(), TaskStatus::Success);
    EXPECT_EQ(Launcher().timeCount, 0.0f);
    EXPECT_EQ(Launcher().shootRightTimeCount, 0.0f);
    Step(2);
    EXPECT_EQ(anim.CurrentState(), "Idle");
}

TEST_F(BossVault, TheKickTaskIsOverAtOnceUnlessTheFootIsDownAndTheKickLandsFromTheClip) {
    Enter();
    QuietBoss();
    Tree().SetEnabled(true);
    RunOnly(Tree(), "Boss01_Kick");
    Step();
    // The status is Success while the clip is still winding up, so the task does not wait for the
    // kick to land.
    EXPECT_EQ(Tree().Status(), TaskStatus::Success);
    EXPECT_EQ(BossObject().GetComponent<Animator>()->CurrentState(), "Kick_Preparation");
    EXPECT_FALSE(Kick().Stepping());
    Seconds(0.8);
    EXPECT_TRUE(Kick().Stepping()) << "the clip calls Kick() as the foot lands";
    // Started with the foot down, the task waits for the crack to close.
    Tree().Restart();
    Step();
    EXPECT_EQ(Tree().Status(), TaskStatus::Running);
    Seconds(1.0);
    EXPECT_FALSE(Kick().Stepping());
    EXPECT_EQ(Tree().Status(), TaskStatus::Success);
}

}  // namespace
}  // namespace vb::test
