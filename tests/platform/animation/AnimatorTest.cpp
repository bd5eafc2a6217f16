/*
 * Runs animators frame by frame on controllers from the data folder beside this source, and
 * compares their states, clip times, sprites and transforms with hand-worked values. Parameters
 * set between frames act at the next step, while Play switches at once. The operations a
 * controller calls and the listeners' hooks write into one shared log, so their order can be
 * checked as well as their number. The last tests leave the world out and give controller files
 * straight to the parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "Refusal.hpp"
#include "StrictLog.hpp"
#include "TestWorld.hpp"
#include "platform/Log.hpp"
#include "platform/SceneFile.hpp"
#include "platform/Time.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb::test {
namespace {

using Log = std::vector<std::string>;

// Takes the calls of the "Mover" controller's moments and state operations.
class MoverBody : public Component {
  public:
    // Points to the fixture's log and is not owned. The operations write through it unchecked, so
    // it has to be set before the animator can call any of them.
    Log* log = nullptr;
    // Adds up the arguments and not the calls, so a test can tell whether the moment's argument
    // arrived.
    int steps = 0;

    // A controller file calls these operations by name, so the strings have to match the ones
    // written there.
    void Describe(Fields& f) override {
        f.Operation("Step", &MoverBody::Step)
            .Operation("RunStarted", &MoverBody::RunStarted)
            .Operation("RunEnded", &MoverBody::RunEnded)
            .Operation("Muzzle", &MoverBody::Muzzle)
            .Operation("Recoiled", &MoverBody::Recoiled);
    }
    void Step(int length) {
        steps += length;
        log->push_back("Step");
    }
    void RunStarted() { log->push_back("RunStarted"); }
    void RunEnded() { log->push_back("RunEnded"); }
    void Muzzle() { log->push_back("Muzzle"); }
    void Recoiled() { log->push_back("Recoiled"); }
};

// Another component that follows the animator's states.
class StateWatcher : public Component, public AnimatorStateListener {
  public:
    // Has to be set before the watcher is added as a listener; sharing the log with MoverBody is
    // what shows the order between hooks and operations.
    Log* log = nullptr;
    void OnStateEnter(Animator&, std::string_view state) override {
        log->push_back("enter " + std::string(state));
    }
    void OnStateLeave(Animator&, std::string_view state) override {
        log->push_back("leave " + std::string(state));
    }
};

// At its "Step" moment, makes a walker of its own and switches another one off.
class Breeder : public Component {
  public:
    std::function<void()> onStep;
    void Describe(Fields& f) override { f.Operation("Step", &Breeder::Step); }
    void Step(int) {
        // The exchange empties onStep before the call, so the callback runs once even though the
        // moment comes round again with each pass of the clip. It also keeps the callback alive
        // while it runs.
        if (onStep) std::exchange(onStep, nullptr)();
    }
};

class AnimatorTest : public ::testing::Test {
  protected:
    // The data folder is found from the path of this source file as the compiler saw it, so the
    // tests need the source tree in place when they run.
    AnimatorTest() : assets_(std::filesystem::path(__FILE__).parent_path() / "data") {}
    // The time scale is global and outlives a test. Without the reset, a test that stopped the
    // clock and then failed early would freeze the ones after it.
    ~AnimatorTest() override { Time::SetTimeScale(1.0f); }

    // Makes an object with the parts the "Mover" controller works on and sets the log before the
    // controller. The name is only the object's; the controller is "Mover" whatever name is
    // passed, unless the test sets another one afterwards.
    Animator& MakeMover(const std::string& name = "Mover") {
        GameObject& o = w.Make(name);
        o.AddComponent<SpriteRenderer>();
        o.AddComponent<MoverBody>().log = &log;
        Animator& a = o.AddComponent<Animator>();
        a.SetController("Mover");
        return a;
    }
    static SpriteRenderer& SpriteOf(Animator& a) { return *a.GetComponent<SpriteRenderer>(); }

    // Declared ahead of the world, so the asset root is set before the world is made and outlasts
    // it.
    ScopedAssetRoot assets_;
    TestWorld w;
    Log log;
};

TEST_F(AnimatorTest, ParameterConditionsLeadFromStateToState) {
    Animator& a = MakeMover();
    EXPECT_EQ(a.CurrentState(), "Idle");
    const struct {
        const char* what;
        std::function<void()> set;
        const char* state;
    } steps[] = {
        {"a float above its threshold", [&] { a.SetFloat("Speed", 1); }, "Run"},
        {"the same float below it", [&] { a.SetFloat("Speed", 0.05f); }, "Idle"},
        {"a bool from any state", [&] { a.SetBool("isDead", true); }, "Dead"},
        {"nothing leads out of Dead", [&] { a.SetFloat("Speed", 1); }, "Dead"},
    };
    for (const auto& s : steps) {
        s.set();
        w.Step();
        EXPECT_EQ(a.CurrentState(), s.state) << s.what;
    }
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.0f);
    EXPECT_TRUE(a.GetBool("isDead"));
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionItFires) {
    Animator& a = MakeMover();
    a.SetTrigger("Fire");
    // A trigger can be read like a bool: true while it waits, false once a transition has used it.
    EXPECT_TRUE(a.GetBool("Fire"));
    w.Step();
    EXPECT_EQ(a.CurrentState(), "Shoot");
    EXPECT_FALSE(a.GetBool("Fire"));
    // Half a second is more than the shot needs, so a trigger that was still set would have led
    // from Idle into Shoot a second time.
    w.StepSeconds(0.5);
    EXPECT_EQ(a.CurrentState(), "Idle") << "one trigger, one shot";

    // A trigger that no transition looks at stays set until one does.
    a.SetBool("isDead", true);
    // Moves the animator into Dead, which has no transition that looks at Fire, before the trigger
    // is set again.
    w.Step();
    a.SetTrigger("Fire");
    w.StepSeconds(0.2);
    EXPECT_TRUE(a.GetBool("Fire"));
    a.ResetTrigger("Fire");
    EXPECT_FALSE(a.GetBool("Fire"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToRunItsLength) {
    Animator& a = MakeMover();
    a.SetTrigger("Fire");
    w.Step();
    ASSERT_EQ(a.CurrentState(), "Shoot");
    w.StepSeconds(0.1);
    EXPECT_EQ(a.CurrentState(), "Shoot");
    // Halfway after 0.1 s makes the clip 0.2 s long. The tolerance of 0.1 is 0.02 s of clip time,
    // which allows for about one frame either way.
    EXPECT_NEAR(a.NormalizedTime(), 0.5, 0.1);
    // 0.1 + 0.12 = 0.22 s, just past the clip's 0.2 s, so the transition out of Shoot may now
    // fire.
    w.StepSeconds(0.12);
    EXPECT_EQ(a.CurrentState(), "Idle");
}

TEST_F(AnimatorTest, MomentsCallTheirOperationOncePerPassOfTheClip) {
    Animator& a = MakeMover();
    a.SetFloat("Speed", 1);  // or Run turns straight back to Idle
    a.Play("Run");
    // Play has already entered Run and logged "RunStarted"; clearing leaves only the moments to be
    // counted.
    log.clear();
    w.StepSeconds(1.3);  // Run lasts 0.5 s with its step at 0.1: 0.1, 0.6, 1.1
    EXPECT_EQ(log, (Log{"Step", "Step", "Step"}));
    // Three calls that add up to 6 mean that each one brought the argument 2.
    EXPECT_EQ(a.GetComponent<MoverBody>()->steps, 6) << "the moment's argument reaches the call";

    // A one-shot clip: the moment at 0 fires on the first frame, before a
    // transition takes the animator away in that same frame.
    log.clear();
    a.Play("Shoot");
    a.SetBool("isDead", true);
    w.Step();
    // "RunEnded" comes from Play leaving Run at once, "Muzzle" from the step that follows. No
    // "Recoiled" appears, because Shoot is left long before its end.
    EXPECT_EQ(log, (Log{"RunEnded", "Muzzle"}));
    EXPECT_EQ(a.CurrentState(), "Dead");
    // The moment at its very end fires once, as the clip ends.
    log.clear();
    // Both parameters have to be put back first: isDead would take the animator to Dead again from
    // any state, and Speed would lead on into Run after the shot.
    a.SetBool("isDead", false);
    a.SetFloat("Speed", 0);
    a.Play("Shoot", 0);
    // 0.15 s is inside the 0.2 s clip, so only the moment at 0 is due. The next 0.5 s pass the
    // end, where the last moment fires once before the transition to Idle.
    w.StepSeconds(0.15);
    EXPECT_EQ(log, (Log{"Muzzle"}));
    w.StepSeconds(0.5);
    EXPECT_EQ(log, (Log{"Muzzle", "Recoiled"}));
    EXPECT_EQ(a.CurrentState(), "Idle");
}

TEST_F(AnimatorTest, HooksTellListenersAndCallOperationsOnLeavingAndEntering) {
    Animator& a = MakeMover();
    StateWatcher& watcher = a.gameObject().AddComponent<StateWatcher>();
    watcher.log = &log;
    a.AddListener(watcher);
    // Adding the same listener twice must not double its calls: the log below holds a single
    // "leave Idle".
    a.AddListener(watcher);  // once is enough

    a.SetFloat("Speed", 1);
    w.Step();
    // For a state entered or left, the listener hears of it before the controller's operation is
    // called, and everything about leaving comes before anything about entering.
    EXPECT_EQ(log, (Log{"leave Idle", "enter Run", "RunStarted"}));
    log.clear();
    a.SetFloat("Speed", 0);
    w.Step();
    EXPECT_EQ(log, (Log{"leave Run", "RunEnded", "enter Idle"}));

    // A listener that is destroyed drops out by itself.
    Destroy(watcher);
    // The step gives the destruction a frame to go through. From here on the watcher reference is
    // dead, and Play below may reach only the controller's own operation.
    w.Step();
    log.clear();
    a.Play("Run");
    EXPECT_EQ(log, (Log{"RunStarted"}));
}

TEST_F(AnimatorTest, EachStateWritesItsLookToTheSprite) {
    Animator& a = MakeMover();
    SpriteRenderer& sprite = SpriteOf(a);
    // The first state's look is already on the sprite, before any frame has run.
    EXPECT_EQ(sprite.sprite, "idle");
    EXPECT_EQ(sprite.color, Color::White());

    a.SetFloat("Horizontal", -1);
    w.Step();
    EXPECT_TRUE(sprite.flipX) << "a look variant follows a parameter";
    // Game code may tint the sprite; the animator leaves it while its look holds.
    sprite.color = {0, 1, 0, 1};
    // The look is written when it changes and not in each frame, so the tint survives five frames
    // in the same state and variant.
    w.Step(5);
    EXPECT_EQ(sprite.color, (Color{0, 1, 0, 1}));
    a.SetFloat("Horizontal", 1);
    w.Step();
    EXPECT_FALSE(sprite.flipX);

    // Speed is raised first, or Run would lead straight back to Idle at the next step.
    a.SetFloat("Speed", 1);
    a.Play("Run");
    // Play writes the new look itself; no step lies between the call and this check.
    EXPECT_EQ(sprite.sprite, "run");
    w.StepSeconds(0.3);
    EXPECT_EQ(sprite.sprite, "run_b") << "a frame later in the clip";
    // 0.3 + 0.25 = 0.55 s, which is 0.05 s into the second pass of the 0.5 s clip and so within
    // its first frame again.
    w.StepSeconds(0.25);
    EXPECT_EQ(sprite.sprite, "run") << "back to the first frame as the clip repeats";

    a.SetBool("isDead", true);
    w.Step();
    EXPECT_EQ(sprite.sprite, "dead");
    EXPECT_EQ(sprite.color, (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
    EXPECT_TRUE(sprite.flipY);
}

TEST_F(AnimatorTest, GameTimeAnimatorsStandStillWhilePausedRealTimeOnesRun) {
    Animator& game = MakeMover("Game");
    Animator& real = MakeMover("Real");
    // The two animators differ only in their clock, so any difference between them after the pause
    // comes from this setting.
    real.updateMode = AnimatorUpdateMode::RealTime;
    for (Animator* a : {&game, &real}) {
        a->SetFloat("Speed", 1);
        a->Play("Run");
    }
    w.Step();
    // Read after a step, so that there is progress to keep; a reset to 0 during the pause would be
    // noticed.
    const float gameAt = game.NormalizedTime();

    Time::SetTimeScale(0.0f);
    game.SetBool("isDead", true);
    real.SetBool("isDead", true);
    // Frames go on being run while the time scale is 0. The game time animator sees no time pass
    // in them, and the real time one still takes its transition.
    w.StepSeconds(0.5);
    EXPECT_EQ(game.CurrentState(), "Run") << "no transition fires on a stopped clock";
    EXPECT_FLOAT_EQ(game.NormalizedTime(), gameAt);
    EXPECT_EQ(real.CurrentState(), "Dead");

    Time::SetTimeScale(1.0f);
    // isDead was kept through the pause, so one frame on a running clock is enough for the
    // transition that had been waiting.
    w.Step();
    EXPECT_EQ(game.CurrentState(), "Dead");
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndLeavesAStateAlreadyPlaying) {
    // In place before the animator is made, so that its warnings are counted from the start.
    const test::CapturedLog captured;
    Animator& a = MakeMover();
    a.SetFloat("Speed", 1);
    a.Play("Run");
    EXPECT_EQ(a.CurrentState(), "Run");
    w.StepSeconds(0.2);
    const float at = a.StateTime();
    log.clear();
    a.Play("Run");  // called every frame by some game code: must not restart
    EXPECT_FLOAT_EQ(a.StateTime(), at);
    EXPECT_TRUE(log.empty());
    // A start time given outright restarts even the state that is playing, with its leaving and
    // entering hooks. It is a fraction of the clip: 0.5 of 0.5 s is 0.25 s.
    a.Play("Run", 0.5f);
    EXPECT_FLOAT_EQ(a.StateTime(), 0.25f);
    EXPECT_EQ(log, (Log{"RunEnded", "RunStarted"}));

    a.Play("Nowhere");
    a.Play("Nowhere");
    a.SetFloat("NoSuchParameter", 1);
    // A write of the wrong type is dropped with a warning, and the float keeps its value of 1.
    a.SetBool("Speed", true);  // Speed is a float
    EXPECT_EQ(a.CurrentState(), "Run");
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.0f);
    // Four faulty calls but three problems: the unknown state, named twice, the unknown parameter,
    // and the bool written to a float.
    EXPECT_EQ(captured.Lines(LogLevel::Warning).size(), 3u) << "each problem is told once";
}

// Game code names a parameter it writes every frame once; the place it keeps is only a
// guess, so animators of controllers that list it elsewhere, or not at all, are served by
// name all the same.
TEST_F(AnimatorTest, AParameterNamedOnceIsFoundWhateverTheController) {
    const test::CapturedLog captured;
    // One object is used with both controllers on purpose. It is const and yet remembers a place,
    // so that place must never be relied on without checking the name.
    const AnimatorParam speed{"Speed"};
    Animator& mover = MakeMover();
    Animator& strider = MakeMover("Strider");
    // Replaces the "Mover" controller that MakeMover has just set, so one animator goes through
    // two controllers.
    strider.SetController("Strider");
    // Taking turns, each write finds the place the other one left wrong.
    for (const float value : {1.0f, 0.0f, 1.0f}) {
        mover.SetFloat(speed, value);
        strider.SetFloat(speed, value);
        w.Step();
        EXPECT_EQ(mover.CurrentState(), value > 0 ? "Run" : "Idle");
        EXPECT_EQ(strider.CurrentState(), value > 0 ? "Stride" : "Stand");
        EXPECT_FLOAT_EQ(strider.GetFloat("Speed"), value);
        // Lean and isDead are never written here. A write that trusted a place kept from the other
        // controller would land in one of the neighbours and show up in these two checks.
        EXPECT_FLOAT_EQ(strider.GetFloat("Lean"), 0.0f);
        EXPECT_FALSE(strider.GetBool("isDead"));
    }
    EXPECT_TRUE(captured.Lines(LogLevel::Warning).empty());

    const AnimatorParam missing{"Missing"};
    mover.SetFloat(missing, 2);
    EXPECT_FLOAT_EQ(mover.GetFloat("Missing"), 2.0f) << "kept aside, as a plain name is";
    mover.SetBool(speed, false);  // Speed is a float
    EXPECT_FLOAT_EQ(mover.GetFloat("Speed"), 1.0f);
    // One warning for the parameter the controller does not have and one for the wrong type. The
    // loop above had to pass without any.
    EXPECT_EQ(captured.Lines(LogLevel::Warning).size(), 2u);
}

// Moments run game code in the middle of the animation phase: an animator made there starts
// with the next frame, one switched off there stands still until it is switched on again.
TEST_F(AnimatorTest, AnimatorsMadeOrSwitchedOffByAMomentTakeTheirTurnFromTheNextFrame) {
    Animator& breeder = MakeMover("Breeder");
    breeder.gameObject().AddComponent<Breeder>();
    Animator& other = MakeMover("Other");
    Animator* made = nullptr;
    // Runs inside the breeder's "Step" moment, while the world is going through its animators: one
    // is added and another is switched off in the middle of that pass.
    breeder.GetComponent<Breeder>()->onStep = [&] {
        made = &MakeMover("Made");
        other.gameObject().SetActive(false);
    };
    breeder.SetFloat("Speed", 1);
    other.SetFloat("Speed", 1);
    w.Step();
    // Checked ahead of the loop below, which ends only when Run's "Step" moment has made the new
    // animator. In any other state it would go on for good.
    ASSERT_EQ(breeder.CurrentState(), "Run");
    while (!made) w.Step();
    EXPECT_FLOAT_EQ(made->StateTime(), 0.0f) << "not advanced in the frame it was made";
    // Taken after the moment has switched the object off, so the three frames that follow must
    // leave it exactly as it is.
    const float otherAt = other.StateTime();
    w.Step(3);
    ASSERT_GT(made->StateTime(), 0.0f);
    EXPECT_FLOAT_EQ(other.StateTime(), otherAt) << "switched off, it stands still";

    other.gameObject().SetActive(true);
    // Speed has to be set again: without keepStateOnDisable, switching the object on starts the
    // animator afresh with its parameters at their defaults.
    other.SetFloat("Speed", 1);
    // Two frames are needed, the first to take the transition into Run and the second to move its
    // clip time above 0.
    w.Step(2);
    EXPECT_EQ(other.CurrentState(), "Run") << "switched on again, it animates";
    EXPECT_GT(other.StateTime(), 0.0f);
}

TEST_F(AnimatorTest, AnAnimatorSwitchedOnAgainStartsAfresh) {
    Animator& fresh = MakeMover("Pooled");
    Animator& kept = MakeMover("Kept");
    // The one difference between the two: this animator keeps its state and parameters while its
    // object is switched off.
    kept.keepStateOnDisable = true;
    for (Animator* a : {&fresh, &kept}) a->SetBool("isDead", true);
    w.Step();
    for (Animator* a : {&fresh, &kept}) {
        a->gameObject().SetActive(false);
        // A frame passes while the object is off, so the switch is not undone within a single
        // frame.
        w.Step();
        a->gameObject().SetActive(true);
    }
    EXPECT_EQ(fresh.CurrentState(), "Idle");
    EXPECT_FALSE(fresh.GetBool("isDead"));
    // Starting afresh also writes the first state's look again, so a reused object does not keep
    // the sprite of its dead state.
    EXPECT_EQ(SpriteOf(fresh).sprite, "idle");
    EXPECT_EQ(kept.CurrentState(), "Dead");
}

TEST_F(AnimatorTest, AComponentWakingFirstMayDriveTheAnimatorBesideIt) {
    // Sets up its object's animator as soon as it is created.
    struct Driver : Component {
        // Runs while the animator beside it may not have been created yet. SetFloat and Play
        // therefore have to load the controller on demand, and the animator's own creation must
        // not throw away what was set here.
        void OnCreate() override {
            Animator* a = GetComponent<Animator>();
            a->SetFloat("Speed", 2);
            a->Play("Run");
        }
    };
    // A dormant object can be given all its components before any of them wakes. Adding Driver
    // ahead of Animator is what makes it wake first.
    GameObject& o = w.engine.CreateDormant(w.engine.ActiveScene(), "Driven");
    o.AddComponent<SpriteRenderer>();
    o.AddComponent<MoverBody>().log = &log;
    o.AddComponent<Driver>();
    Animator& a = o.AddComponent<Animator>();
    SceneFile::ApplyFields(a, Json{{"controller", "Mover"}}, "Driven");
    const test::CapturedLog captured;
    w.engine.Wake({&o});
    EXPECT_EQ(a.CurrentState(), "Run");
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.0f);
    // A missing warning matters here: had the controller not been ready, "Speed" or "Run" would
    // have been reported as unknown.
    EXPECT_TRUE(captured.Lines(LogLevel::Warning).empty());
}

TEST_F(AnimatorTest, ScenesNameTheControllerAndTheClock) {
    GameObject& o = w.Make("FromScene");
    Animator& a = o.AddComponent<Animator>();
    SceneFile::ApplyFields(a, Json{{"controller", "Mover"}, {"updateMode", "RealTime"}},
                           "FromScene");
    EXPECT_EQ(a.updateMode, AnimatorUpdateMode::RealTime);
    w.Step();
    EXPECT_EQ(a.CurrentState(), "Idle");

    for (const Json& bad : {Json{{"controller", "Nope"}}, Json{{"updateMode", "Sometimes"}}}) {
        // Each bad object has a single key, and the refusal has to name it.
        ExpectRefused<SceneError>([&] { SceneFile::ApplyFields(a, bad, "FromScene"); },
                                  {bad.begin().key()}, bad.dump());
    }
}

TEST_F(AnimatorTest, AStateMovesTurnsScalesAndSwitchesItsObjectAndChildrenOverItsClip) {
    struct Seen {
        Vec2 leaf;
        Vec2 leafScale;
        float turn;
        bool lamp;
    };
    std::vector<std::vector<Seen>> runs;
    // The same motion is run at 60 and at 25 frames a second, each time in a world of its own, so
    // that the two results can be compared.
    for (const double dt : {1.0 / 60.0, 1.0 / 25.0}) {
        TestWorld world;
        // Three levels deep: the animator sits on the hatch and turns it, moves and scales the
        // leaf below it, and switches the lamp below the leaf.
        GameObject& hatch = world.Make("Hatch");
        GameObject& leaf = world.Make("Leaf", &hatch);
        GameObject& lamp = world.Make("Lamp", &leaf);
        Animator& a = hatch.AddComponent<Animator>();
        a.SetController("Hatch");
        // One frame in the shut state before anything is opened; its check shows that a state
        // without motion leaves the objects as they are.
        world.engine.Frame(dt);
        EXPECT_TRUE(lamp.ActiveSelf());  // the shut state moves nothing
        a.SetBool("isOpen", true);
        std::vector<Seen> seen;
        double t = 0;
        for (const double at : {0.4, 0.8, 1.12, 1.32}) {
            // The small margin keeps rounding in the summed time from adding a frame. At 60 frames
            // a second, 0.4 is 24 steps, whose sum may fall a hair short of it.
            while (t < at - 1e-9) {
                world.engine.Frame(dt);
                t += dt;
            }
            seen.push_back({leaf.transform().LocalPosition(), leaf.transform().LocalScale(),
                            hatch.transform().LocalRotation(), lamp.ActiveSelf()});
        }
        EXPECT_EQ(world.engine.ErrorCount(), 0);
        runs.push_back(seen);
    }
    // The state is entered at the end of the first frame after isOpen, so its
    // clip time is the stepped time less one frame; the pose follows the
    // clip's time alone, eased out, whatever the frame rate.
    const double dts[] = {1.0 / 60.0, 1.0 / 25.0};
    // At 60 frames a second u is 0.4 - 0.0167 = 0.3833, so x is 2 * 0.3833 * 1.6167 = 1.239 and
    // the turn is 34.5. At 25 frames u is 0.36, which gives 1.181 and 32.4.
    for (std::size_t run = 0; run < 2; ++run) {
        const float u = static_cast<float>(0.4 - dts[run]);
        // The leaf goes from 0 to 2 in one second along u * (2 - u), fast at first and slowing to
        // the end. The turn below is linear, 90 degrees in that second.
        EXPECT_NEAR(runs[run][0].leaf.x, 2 * u * (2 - u), 1e-3f) << run;
        EXPECT_NEAR(runs[run][0].turn, 90 * u, 1e-2f) << run;
        // The lamp is switched and not blended: off at the first sample, on again by the second,
        // at both frame rates.
        EXPECT_FALSE(runs[run][0].lamp) << run;
        EXPECT_TRUE(runs[run][1].lamp) << run;
    }
    // The sample at 1.12 s lies beyond the one second clip, so position, scale and turn have to
    // stand at their last keys.
    const Seen& open = runs[0][2];
    EXPECT_NEAR(open.leaf.x, 2.0f, 1e-4f);
    EXPECT_NEAR(open.leafScale.y, 0.5f, 1e-4f);
    EXPECT_NEAR(open.turn, 90.0f, 1e-3f);
    EXPECT_NEAR(runs[1][2].leaf.x, 2.0f, 1e-4f);
    // Then the blinking state switches the lamp on and off as its clip repeats.
    EXPECT_TRUE(runs[0][2].lamp);
    EXPECT_FALSE(runs[0][3].lamp);
    EXPECT_FALSE(runs[1][3].lamp);
}

TEST(AnimatorController, MistakesAreRefusedWithTheFileAndThePlace) {
    // The opening that most cases share: one parameter of each type (a float, a bool and a
    // trigger) and a first state "A". It stops inside the list of states, so each case adds the
    // state with the mistake and closes the brackets.
    const char* const kStates =
        R"("parameters": {"Speed": 0, "On": false, "Go": "trigger"}, "states": [{"name": "A"}, )";
    // Each text is valid JSON and goes wrong only by the controller's own rules. A moment at 2
    // lies outside a clip of length 1, for instance, and a transition without "when" needs an
    // "exitTime". A motion without a "path" means the animator's own object, which it may not
    // switch off. The last case does without the shared opening because its list of states has to
    // be empty.
    const struct {
        std::string json;
        const char* says;
    } cases[] = {
        {std::string("{") + kStates +
             R"({"name": "B", "transitions": [{"to": "C", "when": {"param": "On"}}]}]})",
         "no state named \"C\""},
        {std::string("{") + kStates +
             R"({"name": "B", "transitions": [{"to": "A", "when": {"param": "Fast", "greater": 1}}]}]})",
         "no parameter named \"Fast\""},
        {std::string("{") + kStates +
             R"({"name": "B", "transitions": [{"to": "A", "when": {"param": "Speed"}}]}]})",
         "\"greater\" or \"less\""},
        {std::string("{") + kStates +
             R"({"name": "B", "transitions": [{"to": "A", "when": {"param": "Go", "is": true}}]}]})",
         "trigger"},
        {std::string("{") + kStates + R"({"name": "B", "transitions": [{"to": "A"}]}]})",
         "\"exitTime\""},
        {std::string("{") + kStates + R"({"name": "A"}]})", "a second state named \"A\""},
        {std::string("{") + kStates +
             R"({"name": "B", "length": 1, "moments": [{"at": 2, "call": "X"}]}]})",
         "within the clip"},
        {std::string("{") + kStates +
             R"({"name": "B", "look": {"sprite": "b", "colour": "#fff"}}]})",
         "\"colour\""},
        {std::string("{") + kStates +
             R"({"name": "B", "length": 1, "motion": [{"path": "L", "position": [{"at": 2, "value": [1, 0]}]}]}]})",
         "motion: item 0: a key lies after the clip's length"},
        {std::string("{") + kStates +
             R"({"name": "B", "motion": [{"active": [{"at": 0, "value": false}]}]}]})",
         "cannot switch itself off"},
        {std::string("{") + kStates +
             R"({"name": "B", "motion": [{"path": "L", "rotation": [{"at": 0.5, "value": 1}, {"at": 0.2, "value": 2}]}]}]})",
         "rotation: key 1 is earlier than key 0"},
        {std::string("{") + kStates +
             R"({"name": "B", "motion": [{"path": "L", "position": [{"at": 0, "value": [1, 0], "ease": "Bouncy"}]}]}]})",
         "field \"ease\": expected one of"},
        {R"({"states": []})", "at least one state"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string what = ExpectRefused<AssetError>(
            [&] { AnimatorController::Parse(Json::parse(c.json), "Bad", "Bad.json"); }, {c.says},
            c.json);
        // The file's name comes first in the text, as in the refusals for scene files, so the
        // place can be found from the message alone.
        EXPECT_TRUE(what.starts_with("Bad.json")) << what;
    }
}

TEST(AnimatorController, EveryControllerTheGameShipsLoads) {
    // A plain test without the fixture, so the path is not looked up under the test data root that
    // the fixture sets.
    const std::filesystem::path folder = Assets::Path("animators");
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        // Load takes a controller's name and not a path: the file name without its ".json".
        EXPECT_NO_THROW(AnimatorController::Load(entry.path().stem().string()));
        ++count;
    }
    // An empty folder would skip the loop and pass without having loaded a single controller.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace vb::test
