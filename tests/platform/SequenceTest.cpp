/*
 * Checks the coroutine scheduler, the calls a component schedules on itself and, at the end, the
 * random draws. A test starts a sequence from a Runner, steps the world in frames of 1/60 s and
 * looks at which flags or counters changed. A sequence runs inside StartSequence up to its first
 * wait, and later steps resume it when the wait is due. Deactivating the object ends its
 * sequences, while Invoke calls go on firing; removing the component ends both. Expected values
 * hang on frame counts, so a different step length would upset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.hpp"
#include "platform/SequenceScheduler.hpp"

namespace vb::test {
namespace {

// Runs whatever sequence a test hands it.
class Runner : public Component {
public:
    // Counts both kinds of call in one number: Tick adds 1 and Other adds 100, so 102 reads as two
    // Ticks and one Other, as long as there are fewer than 100 Ticks.
    int ticks = 0;
    void Tick() { ++ticks; }
    void Other() { ticks += 100; }
};

// Sets done only once the wait has passed, so a sequence that is ended early leaves it false. The
// coroutine keeps the reference and not a copy, so the caller's flag must outlive the sequence.
Sequence WaitThenMark(float seconds, bool real, bool& done) {
    if (real) {
        co_await Wait::RealSeconds(seconds);
    } else {
        co_await Wait::Seconds(seconds);
    }
    done = true;
}

TEST(Sequence, RunsAtOnceUpToItsFirstWait) {
    TestWorld w;
    auto& r = w.Make("R").AddComponent<Runner>();
    int step = 0;
    // The captures live in the lambda object, not in the coroutine, so body must be a named local
    // that still exists when the sequence resumes. A temporary lambda would leave it with dangling
    // captures. The same holds for the capturing lambdas below.
    auto body = [&]() -> Sequence {
        step = 1;
        co_await Wait::NextFrame();
        step = 2;
    };
    r.StartSequence(body());
    EXPECT_EQ(step, 1);
    w.Step();
    EXPECT_EQ(step, 2);
}

TEST(Sequence, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRun) {
    TestWorld w;
    auto& r = w.Make("R").AddComponent<Runner>();
    bool game = false, real = false;
    r.StartSequence(WaitThenMark(0.5f, false, game));
    r.StartSequence(WaitThenMark(0.5f, true, real));
    Time::SetTimeScale(0.0f);
    w.StepSeconds(2.0);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    EXPECT_NEAR(Time::GameTime(), 0.0, 1e-9);
    Time::SetTimeScale(1.0f);
    // The two seconds of standstill used up none of the 0.5 s wait: 0.45 s is still short of it,
    // and 0.06 s more makes 0.51 s.
    w.StepSeconds(0.45);
    EXPECT_FALSE(game);
    w.StepSeconds(0.06);
    EXPECT_TRUE(game);
}

TEST(Sequence, ResumesInTheFirstFrameAtOrPastItsTime) {
    TestWorld w;
    auto& r = w.Make("R").AddComponent<Runner>();
    // Game time does not go below zero, so -1 marks a sequence that has not resumed yet.
    float resumedAt = -1;
    auto body = [&]() -> Sequence {
        co_await Wait::Seconds(0.1f);
        resumedAt = Time::GameTime();
    };
    r.StartSequence(body());
    // Five frames make about 0.083 s, short of the 0.1 s asked for.
    w.Step(5);
    EXPECT_LT(resumedAt, 0);
    w.Step();  // frame 6: 0.1 s
    EXPECT_NEAR(resumedAt, 0.1, 1e-6);
}

TEST(Sequence, EndsWhenItsObjectIsDeactivatedOrItsComponentRemoved) {
    for (const bool remove : {false, true}) {
        TestWorld w;
        GameObject& o = w.Make("R");
        auto& r = o.AddComponent<Runner>();
        bool done = false;
        const SequenceHandle h = r.StartSequence(WaitThenMark(0.1f, false, done));
        EXPECT_TRUE(h.Running());
        if (remove) {
            Destroy(r);
        } else {
            o.SetActive(false);
        }
        // Both cases are checked after a step, so the test does not settle whether the sequence
        // ends at once or by the end of the frame.
        w.Step();
        EXPECT_FALSE(h.Running());
        if (!remove) o.SetActive(true);  // coming back does not bring it back
        // Five times the length of the wait, so a sequence that had only been paused would have
        // set done by now.
        w.StepSeconds(0.5);
        EXPECT_FALSE(done) << (remove ? "removed" : "deactivated");
        EXPECT_EQ(w.engine.sequences().RunningCount(), 0u);
    }
}

TEST(Sequence, DisablingTheComponentDoesNotEndIt) {
    TestWorld w;
    auto& r = w.Make("R").AddComponent<Runner>();
    bool done = false;
    r.StartSequence(WaitThenMark(0.1f, false, done));
    r.SetEnabled(false);
    w.StepSeconds(0.2);
    EXPECT_TRUE(done);
}

TEST(Sequence, DoesNotStartOnAnInactiveObject) {
    TestWorld w;
    GameObject& o = w.Make("R");
    auto& r = o.AddComponent<Runner>();
    o.SetActive(false);
    bool ran = false;
    auto body = [&]() -> Sequence {
        ran = true;
        co_return;
    };
    // body() is evaluated before StartSequence is entered, so a false ran also shows that making a
    // Sequence runs none of its code. The handle that comes back tests as false.
    EXPECT_FALSE(r.StartSequence(body()));
    EXPECT_FALSE(ran);
}

TEST(Sequence, ASequenceThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    TestWorld w;
    GameObject& o = w.Make("R");
    auto& r = o.AddComponent<Runner>();
    int reached = 0;
    auto body = [&]() -> Sequence {
        reached = 1;
        // The coroutine is still executing when its object goes inactive, so its frame must not be
        // freed on the spot; the end has to wait until it suspends.
        o.SetActive(false);
        reached = 2;  // the current step still finishes
        co_await Wait::NextFrame();
        reached = 3;
    };
    r.StartSequence(body());
    w.Step(3);
    EXPECT_EQ(reached, 2);
}

TEST(Sequence, AwaitingASubSequenceResumesTheCallerWhenItEnds) {
    TestWorld w;
    auto& r = w.Make("R").AddComponent<Runner>();
    std::vector<std::string> steps;
    auto inner = [&]() -> Sequence {
        steps.push_back("inner start");
        co_await Wait::Seconds(0.05f);
        steps.push_back("inner end");
    };
    auto outer = [&]() -> Sequence {
        steps.push_back("outer start");
        // inner runs up to its own wait within the same StartSequence call, so both starts are
        // logged before the first step.
        co_await inner();
        steps.push_back("outer after");
        co_await Wait::NextFrame();
        steps.push_back("outer end");
    };
    const SequenceHandle h = r.StartSequence(outer());
    EXPECT_EQ(steps, (std::vector<std::string>{"outer start", "inner start"}));
    // Six frames: the inner 0.05 s is due on frame 3, and the frames left cover outer's NextFrame.
    w.StepSeconds(0.1);
    EXPECT_EQ(steps.back(), "outer end");
    EXPECT_EQ(steps[2], "inner end");
    EXPECT_EQ(steps[3], "outer after");
    EXPECT_FALSE(h.Running());
}

TEST(Sequence, WaitUntilChecksOncePerFrameAndStopCancels) {
    TestWorld w;
    auto& r = w.Make("R").AddComponent<Runner>();
    bool open = false, passed = false, never = false;
    auto gate = [&]() -> Sequence {
        co_await Wait::Until([&] { return open; });
        passed = true;
    };
    r.StartSequence(gate());
    SequenceHandle stopped = r.StartSequence(WaitThenMark(0.05f, false, never));
    // Stopped before a single step has run. The 0.2 s at the end is well past its 0.05 s, so a
    // timer left behind would show.
    r.StopSequence(stopped);
    w.Step(3);
    EXPECT_FALSE(passed);
    // Setting the flag wakes nothing by itself; the condition is polled, so the sequence goes on
    // only in the next step.
    open = true;
    w.Step();
    EXPECT_TRUE(passed);
    w.StepSeconds(0.2);
    EXPECT_FALSE(never);
}

// Timer waits sit in a queue and waits on a frame or a condition are polled:
// whatever is due in one frame still resumes in the order it was started.
TEST(Sequence, DueSequencesResumeInStartOrderWhateverTheyWaitOn) {
    TestWorld w;
    auto& r = w.Make("R").AddComponent<Runner>();
    std::vector<std::string> order;
    // name is taken by value because the string passed in is a temporary, gone once the
    // StartSequence statement ends, while the coroutine needs it for three rounds. Kind 0 waits on
    // game seconds, the next frame, then real seconds; kind 3 on a condition, game seconds, then
    // the next frame.
    auto waits = [&](std::string name, int kind) -> Sequence {
        for (int round = 0; round < 3; ++round) {
            // Each round changes what it waits on, so runs move between the queues.
            switch ((kind + round) % 4) {
                case 0: co_await Wait::Seconds(0.05f); break;
                case 1: co_await Wait::NextFrame(); break;
                case 2: co_await Wait::RealSeconds(0.05f); break;
                default: co_await Wait::Until([] { return true; }); break;
            }
            order.push_back(name);
        }
    };
    for (int i = 0; i < 4; ++i) r.StartSequence(waits(std::string(1, char('a' + i)), i));
    // Frame 1: the polled ones (b, d); frame 3: the 0.05 s timers (a, c);
    // frame 4: all four, b and d on timers now, a and c polled.
    w.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d"}));
    w.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "c"}));
    w.Step();
    // b and d began their 0.05 s timers on frame 1, so they are due three frames later, together
    // with the polled a and c. The result is a, b, c, d, not one queue emptied before the other.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "c", "a", "b", "c", "d"}));
    w.StepSeconds(0.5);
    // Four sequences of three rounds make 12 entries, so none was lost or resumed twice.
    ASSERT_EQ(order.size(), 12u);
    EXPECT_EQ(w.engine.sequences().RunningCount(), 0u);
}

TEST(Sequence, StartedOrStoppedDuringAnotherResumeAndWaitsOfZero) {
    TestWorld w;
    auto& r = w.Make("R").AddComponent<Runner>();
    int innerResumed = -1, victimResumed = 0;
    // Captured by reference because it is assigned only after outer has started; outer reads it a
    // frame later, when it holds prey's handle.
    SequenceHandle victim;
    auto inner = [&]() -> Sequence {
        co_await Wait::Seconds(0.0f);  // lasts until the next frame all the same
        innerResumed = static_cast<int>(w.engine.clock().frame);
    };
    auto outer = [&]() -> Sequence {
        co_await Wait::Seconds(0.0f);
        // inner runs to its first wait inside this call, while the scheduler is still busy
        // resuming outer, so the scheduler must cope with additions during its own pass.
        r.StartSequence(inner());
        r.StopSequence(victim);  // started after this one, due in this same frame
    };
    auto prey = [&]() -> Sequence {
        co_await Wait::Seconds(0.0f);
        ++victimResumed;
    };
    r.StartSequence(outer());
    victim = r.StartSequence(prey());
    // Read after both have reached their first wait. outer resumes at start + 1 and starts inner
    // there, so inner's zero wait ends at start + 2.
    const auto start = static_cast<int>(w.engine.clock().frame);
    w.Step();
    EXPECT_EQ(innerResumed, -1);
    EXPECT_EQ(victimResumed, 0);
    EXPECT_FALSE(victim.Running());
    w.Step();
    EXPECT_EQ(innerResumed, start + 2);
    w.Step(3);
    EXPECT_EQ(victimResumed, 0);
}

// A long pause with sequences stopped and started again meanwhile: only the
// live waits resume once the clock runs, and each resumes once.
TEST(Sequence, StoppedWaitsStayStoppedThroughAPause) {
    TestWorld w;
    auto& r = w.Make("R").AddComponent<Runner>();
    int resumed = 0;
    auto body = [&]() -> Sequence {
        co_await Wait::Seconds(0.5f);
        ++resumed;
    };
    Time::SetTimeScale(0.0f);
    SequenceHandle h;
    // The first pass stops an empty handle, which has no effect. Later passes stop one waiting
    // timer and add another while game time stands still, so no timer comes due: 2999 waits end up
    // stopped and one is live.
    for (int i = 0; i < 3000; ++i) {
        r.StopSequence(h);
        h = r.StartSequence(body());
        w.Step();
    }
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(w.engine.sequences().RunningCount(), 1u);
    Time::SetTimeScale(1.0f);
    w.StepSeconds(0.6);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(w.engine.sequences().RunningCount(), 0u);
}

TEST(Invoke, OnceRepeatingAndCancel) {
    TestWorld w;
    auto& r = w.Make("R").AddComponent<Runner>();
    r.Invoke(&Runner::Other, 0.5f);
    // The first call comes after 0.2 s and the next ones 0.25 s apart: 0.2, 0.45, 0.7 and so on.
    r.InvokeRepeating(&Runner::Tick, 0.2f, 0.25f);
    EXPECT_TRUE(r.IsInvoking(&Runner::Tick));
    w.StepSeconds(0.21);
    EXPECT_EQ(r.ticks, 1);
    w.StepSeconds(0.3);  // 0.51 s: the second tick at 0.45 and the one-off at 0.5
    EXPECT_EQ(r.ticks, 102);
    r.CancelInvoke(&Runner::Tick);
    EXPECT_FALSE(r.IsInvoking(&Runner::Tick));
    // The next Tick would have come at 0.7 s, well inside this second, so an unchanged 102 shows
    // the cancel held.
    w.StepSeconds(1.0);
    EXPECT_EQ(r.ticks, 102);
}

// Cancelled calls are cleared out in batches; the calls left keep to their owners.
TEST(Invoke, CancellingManyOwnersCallsLeavesTheOthersTicking) {
    TestWorld w;
    std::vector<Runner*> runners;
    for (int i = 0; i < 10; ++i) {
        runners.push_back(&w.Make("R").AddComponent<Runner>());
        runners.back()->InvokeRepeating(&Runner::Tick, 0.1f, 0.1f);
        runners.back()->Invoke(&Runner::Other, 0.35f);
    }
    for (int i = 0; i < 8; ++i) runners[i]->CancelInvoke(&Runner::Tick);  // past half the list
    // Without an argument the cancel takes both of this runner's calls, Tick and Other.
    runners[9]->CancelInvoke();
    w.StepSeconds(0.41);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const bool ticking = i == 8;
        EXPECT_EQ(runners[i]->IsInvoking(&Runner::Tick), ticking);
        // Runner 8 ticks at 0.1, 0.2, 0.3 and 0.4 s and gets 100 from Other at 0.35 s, 104
        // together. Runners 0 to 7 end at 100 and runner 9 at 0.
        EXPECT_EQ(runners[i]->ticks, (i < 9 ? 100 : 0) + (ticking ? 4 : 0));
    }
}

TEST(Invoke, ScheduledCallsFireOnInactiveObjectsButDieWithTheComponent) {
    TestWorld w;
    GameObject& o = w.Make("R");
    auto& r = o.AddComponent<Runner>();
    r.InvokeRepeating(&Runner::Tick, 0.1f, 0.1f);
    o.SetActive(false);
    w.StepSeconds(0.25);
    // The calls at 0.1 and 0.2 s both landed on the inactive object; the next would be due at 0.3
    // s.
    EXPECT_EQ(r.ticks, 2);
    // r refers into the object being destroyed and must not be read after this, so the scheduler's
    // count is checked instead.
    Destroy(o);
    w.StepSeconds(0.5);
    EXPECT_EQ(w.engine.sequences().RunningCount(), 0u);
    // Nothing fired into a freed component (the sanitizer build would tell).
}

TEST(Random, DrawsStayInTheirBoundsAndRepeatWithTheSeed) {
    TestWorld w(42);
    bool sawLow = false, sawHighMinusOne = false;
    std::vector<int> first;
    {
        for (int i = 0; i < 2000; ++i) {
            // The whole-number form leaves out its upper bound: Range(1, 4) gives 1, 2 or 3. With
            // 2000 draws, missing either end by chance is practically impossible.
            const int v = Random::Range(1, 4);
            ASSERT_GE(v, 1);
            ASSERT_LT(v, 4);
            sawLow |= v == 1;
            sawHighMinusOne |= v == 3;
        }
    }
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    // Equal bounds give back that value instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // The float form may return its upper bound, so this check allows equality where the
        // whole-number one does not.
        ASSERT_LE(f, 1.0f);
    }
    // Same seed, same draws.
    Random::InitState(7);
    // The draws are compared by position, so an extra draw between seeding and either loop would
    // shift the rest and break the match.
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
    Random::InitState(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);
}

}  // namespace
}  // namespace vb::test
