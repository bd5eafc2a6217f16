#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "app/CommandLine.hpp"
#include "app/FrameLoop.hpp"
#include "app/SoftLockWatch.hpp"
#include "platform/ClockStops.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/InputScript.hpp"

namespace vb::test {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the parser's message, or "accepted" when it throws nothing, so one comparison covers both
// the refusal and its wording. Another type of exception is not caught here and fails the test.
std::string ParseError(const std::vector<std::string>& args) {
    try {
        CommandLine::Parse(args);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "accepted";
}

TEST(CommandLine, AFlagWhereAValueBelongsIsAnError) {
    EXPECT_EQ(ParseError({"--scene", "--headless"}), "--scene needs a value");
    EXPECT_EQ(ParseError({"--dump", "--frames", "3"}), "--dump needs a value");
    EXPECT_EQ(ParseError({"--headless", "--scene"}), "--scene needs a value");
    EXPECT_EQ(ParseError({"--dump", ""}), "--dump needs a value");
    EXPECT_EQ(ParseError({"--monkey", "x"}), "--monkey takes a whole number, not \"x\"");
    EXPECT_EQ(CommandLine::Parse({"--monkey", "5"}).monkey, 5u);
    // Only digits: a space, a sign or a prefix would wrap round or read as something else.
    for (const char* flag : {"--frames", "--seed", "--monkey"}) {
        for (const char* value : {" -1", "-1", "+5", " 5", "5 ", "0x10", "18446744073709551616"}) {
            EXPECT_EQ(ParseError({flag, value}),
                      std::string(flag) + " takes a whole number, not \"" + value + "\"");
        }
        EXPECT_EQ(ParseError({flag, "18446744073709551615"}), "accepted");
    }
    EXPECT_TRUE(CommandLine::Parse({"--invulnerable"}).invulnerable);
    EXPECT_EQ(ParseError({"--invulnerable", "yes"}), "unknown flag \"yes\"");
    const CommandLine none = CommandLine::Parse({"--headless", "--frames", "0", "--scene", "Demo"});
    EXPECT_EQ(none.frames, 0u);
    EXPECT_EQ(none.scene, "Demo");
    EXPECT_FALSE(none.invulnerable);
}

TEST(CommandLine, OutputsThatCannotBeWrittenAreRefusedBeforeTheRun) {
    const std::filesystem::path dir = TestFolder("outputs");
    std::ofstream(dir / "kept.json") << "old";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    std::vector<Case> cases = {
        {{"--dump", (dir / "no/such/dir/x.json").string()},
         "--dump " + (dir / "no/such/dir/x.json").string() + ": cannot be written"},
        {{"--record", dir.string()}, "--record " + dir.string() + ": is a folder"},
        {{"--screenshot", (dir / "kept.json/x.png").string()},
         "--screenshot " + (dir / "kept.json/x.png").string() + ": cannot be written"},
        {{"--timings", dir.string()}, "--timings " + dir.string() + ": is a folder"},
    };
    // A pipe is refused without being opened, which would wait for its other end.
    const std::filesystem::path pipe = dir / "pipe";
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const char* flag : {"--record", "--dump", "--screenshot", "--timings"})
        cases.push_back({{flag, pipe.string()}, std::string(flag) + " " + pipe.string() + ": is a pipe"});
    for (const Case& c : cases) {
        const std::string what = ExpectRefused<std::runtime_error>(
            [&] { CommandLine::Parse(c.args).CheckOutputs(); }, {}, c.args[0]);
        EXPECT_EQ(what.find(c.message), 0u) << what;
    }
    // A file that can be written is left as it was, and none is made.
    CommandLine::Parse(
        {"--dump", (dir / "kept.json").string(), "--record", (dir / "new.txt").string()})
        .CheckOutputs();
    EXPECT_EQ(ReadFile(dir / "kept.json"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.txt"));
    try {
        InputScript::Load(pipe.string());
        ADD_FAILURE() << "read a pipe as an input script";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), pipe.string() + ": is a pipe, not an input script");
    }
}

TEST(FrameLoop, NoFramesMeansNoneAndTheHeadlessDefaultIsSixHundred) {
    TestWorld w;
    CommandLine cl;
    cl.headless = true;
    cl.frames = 0;
    EXPECT_EQ(RunFrames(w.engine, w.backend, cl), 0u);
    EXPECT_EQ(w.engine.clock().frame, 0u);
    cl.frames = 3;
    std::vector<std::uint64_t> told;
    RunFrames(w.engine, w.backend, cl, {}, [&](std::uint64_t frame) { told.push_back(frame); });
    EXPECT_EQ(told, (std::vector<std::uint64_t>{1, 2, 3})) << "each frame is told once it ran";
    cl.frames.reset();
    // The clock already stands at 3 from the run before, so the result counts the frames of this
    // run alone.
    EXPECT_EQ(RunFrames(w.engine, w.backend, cl), kHeadlessFrames);
    EXPECT_FALSE(w.backend.Drawing()) << "nothing is drawn without a screenshot";
}

// What the start-up benchmark reads: the first frame of each scene, and the press that left the
// first one, told even though the load at that frame's end starts the next scene afresh.
TEST(FrameLoop, TimingsMarkEachScenesFirstFrameAndThePressThatLeftTheScene) {
    const ScopedAssetRoot root{std::filesystem::path(VB_TEST_DATA) / "core"};
    TestWorld w;
    w.engine.LoadSceneNow("First");
    Timings timings;
    w.engine.AddInputFeed([&](InputState& in, std::uint64_t frame) {
        // Frames count from 1, so the first scene runs for frames 1 to 3 and the second has its
        // first frame at 4, within the five that are run.
        if (frame != 3) return;
        in.SetKey(Key::Return, true);
        w.engine.LoadScene("Second");
    });
    // This feed is added after the one that presses Return, and the expected input:3 depends on
    // that press being in the state it reads.
    w.engine.AddInputFeed([&](InputState& in, std::uint64_t frame) { timings.Input(in, frame); });
    CommandLine cl;
    cl.headless = true;
    cl.frames = 5;
    RunFrames(w.engine, w.backend, cl, {}, {}, &timings);
    const std::filesystem::path file = TestFolder("timings") / "timings.txt";
    timings.Write(file.string());

    std::vector<std::string> order;
    std::map<std::string, long long> at;
    std::ifstream in(file);
    std::string what;
    long long when = 0;
    // Each entry is a name and a whole number; reading stops at the end of the file or at the
    // first pair that doesn't fit.
    while (in >> what >> when) {
        order.push_back(what);
        at[what] = when;
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"first-frame", "drawn:First", "input:3", "drawn:Second"}));
    // The first scene's mark and the press may fall on the same whole number, so equality is
    // allowed here. The second scene still has to load after the press, so its mark must be
    // strictly later.
    EXPECT_LE(at["drawn:First"], at["input:3"]);
    EXPECT_LT(at["input:3"], at["drawn:Second"]);
}

// The monkey's soft-lock watch: 30 s of a stopped clock with no way out on the
// screen fails the run, naming what holds it; a stop the player sees (a panel
// up) is a game waiting for its player however long it lasts, and a way out
// coming back starts the count again.
TEST(SoftLockWatch, AStoppedClockWithNothingOnScreenToEndItIsFoundAfterThirtySeconds) {
    struct Case {
        const char* name;
        bool panelShown;
        bool held;  // a reason holds, rather than the clock merely set to 0
        bool stuck;
    };
    for (const Case c : {Case{"a hidden panel holds it", false, true, true},
                         Case{"nobody holds it", false, false, true},
                         Case{"its panel shows", true, true, false}}) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        GameObject& panel = w.Make("Panel");
        panel.SetActive(c.panelShown);
        if (c.held)
            ClockStops::Get().Hold(panel, "test panel");
        else
            Time::SetTimeScale(0.0f);
        SoftLockWatch watch(w.engine);
        std::uint64_t found = 0;
        CommandLine cl;
        cl.headless = true;
        cl.frames = 2400;
        RunFrames(w.engine, w.backend, cl, {}, [&](std::uint64_t frame) {
            if (!found && watch.Check(frame)) found = frame;
        });
        EXPECT_EQ(watch.Stuck(), c.stuck);
        if (!c.stuck) continue;
        EXPECT_EQ(found, 1801u) << "30 s of frames at 60 a second";
        EXPECT_NE(watch.Message().find(c.held ? "held by test panel (Panel)" : "held by no one"),
                  std::string::npos)
            << watch.Message();
    }

    // A panel that shows now and then keeps restarting the count.
    TestWorld w;
    GameObject& panel = w.Make("Panel");
    ClockStops::Get().Hold(panel, "test panel");
    SoftLockWatch watch(w.engine);
    for (int minute = 0; minute < 3; ++minute) {
        panel.SetActive(false);
        w.StepSeconds(25.0);
        panel.SetActive(true);
        w.Step();
        EXPECT_FALSE(watch.Check(w.engine.clock().frame));
    }
    panel.SetActive(false);
    w.StepSeconds(31.0);
    EXPECT_TRUE(watch.Check(w.engine.clock().frame));
}

TEST(FrameLoop, AHeadlessScreenshotDrawsOnlyTheFrameItWrites) {
    const std::filesystem::path dir = TestFolder("shots");
    // The same run drawn every frame, as a test looking at the picture would.
    TestWorld every(5);
    // Drawing has to be on before the steps, as a headless backend otherwise draws nothing to take
    // a picture of.
    every.backend.EnableDrawing();
    every.engine.LoadSceneNow("Demo");
    every.Step(20);
    ASSERT_TRUE(every.backend.Screenshot((dir / "every.png").string()));

    TestWorld last(5);
    last.engine.LoadSceneNow("Demo");
    CommandLine cl;
    cl.headless = true;
    cl.frames = 20;
    cl.screenshot = (dir / "last.png").string();
    EXPECT_EQ(RunFrames(last.engine, last.backend, cl), 20u);
    EXPECT_EQ(last.backend.FramesDrawn(), 1);
    ASSERT_TRUE(last.backend.Screenshot(cl.screenshot));
    // Both worlds use seed 5 and run 20 frames, so skipping the drawing of the first 19 must not
    // change a single byte of the picture.
    EXPECT_EQ(ReadFile(dir / "last.png"), ReadFile(dir / "every.png"));

    // No frame to run: the picture is of the scene as it loaded.
    TestWorld none(5);
    none.engine.LoadSceneNow("Demo");
    // The screenshot path is still set from the run above, and it is what makes a run of no frames
    // draw once.
    cl.frames = 0;
    RunFrames(none.engine, none.backend, cl);
    EXPECT_EQ(none.backend.FramesDrawn(), 1);
}

}  // namespace
}  // namespace vb::test
