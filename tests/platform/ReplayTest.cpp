/*
 * Plays text scripts of keys, fingers and pads into the Demo scene and checks that the same input
 * gives the same world, in process and through the built executable. A parsed script is applied as
 * an input feed on each frame, and a recorder that captures the state after it yields text that
 * can be parsed and replayed in turn. Runs are compared by the dump of the world after a fixed
 * number of frames. The executable tests write the same scripts to files, start the program
 * through a shell and judge its exit code, its errors and its dumps.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "platform/Dump.hpp"
#include "platform/InputScript.hpp"

namespace vb::test {
namespace {

// D is held from frame 2 through 29 and W from 31 through 49, so the two directions do not
// overlap. The full-line comment, the trailing one and the two events on frame 31 give the parser
// something to handle as well.
const char* kWalk =
    "# walk right, then up, clicking on the way\n"
    "2 down D\n"
    "20 pointer 640 360\n"
    "30 up D\n"
    "31 down W   # trailing comments are fine\n"
    "31 down Mouse0\n"
    "33 up Mouse0\n"
    "50 up W\n";

// A phone's player: one finger drags the crate while another holds the move
// joystick, then a tap on the panel's button.
const char* kFingers =
    "2 touch down 0 352 360     # on the crate, at (-4, 0)\n"
    "4 touch down 1 130 130     # the move joystick's middle\n"
    "5 touch move 1 190 130\n"
    "6 touch move 0 388 324\n"
    "8 touch move 0 424 288     # one unit right, one down\n"
    "30 touch up 1 190 130\n"
    "40 touch up 0 424 288\n"
    "45 touch down 2 1100 508   # Shake!\n"
    "46 touch up 2 1100 508\n";

// A controller's player: the left stick past its dead zone and back, a press,
// and a second pad that never leads.
const char* kPad =
    "2 pad axis LeftX 0.1       # inside the dead zone: nothing yet\n"
    "5 pad axis LeftX 1\n"
    "6 pad 1 axis LeftX -1      # pressed after pad 0: not read\n"
    "20 pad axis LeftX 0.6\n"
    "35 pad axis LeftX 0\n"
    "36 pad down A\n"
    "38 pad up A\n"
    "40 pad axis RightY 1       # the aim: the pointer up from the middle\n"
    "50 pad 1 pull\n";

// Builds a new world with the same argument on every call, so that two dumps can differ by nothing
// but the script and the number of frames. The feed holds the script by reference, which is fine
// because the world ends with this function, and it is added before the scene loads so that the
// first frame already has its input.
Json Replay(const InputScript& script, int frames) {
    TestWorld w(3);
    w.engine.AddInputFeed([&](InputState& in, std::uint64_t f) { script.Apply(in, f); });
    w.engine.LoadSceneNow("Demo");
    w.Step(frames);
    return DumpWorld(w.engine);
}

TEST(InputScript, AReplayedScriptGivesTheSameDumpTwiceAndMovesThePlayer) {
    const InputScript script = InputScript::Parse(kWalk, "walk.txt");
    const Json first = Replay(script, 60);
    const Json second = Replay(script, 60);
    EXPECT_EQ(first, second);
    // An empty script is valid and gives the player no input. Subtracting this run's position
    // takes out where the spinner starts and leaves the distance the keys moved it.
    const Json still = Replay(InputScript::Parse("", "empty.txt"), 60);
    const auto spinnerX = [](const Json& dump) {
        for (const Json& o : dump["objects"])
            if (o["name"] == "Spinner") return o["position"][0].get<float>();
        // A dump without a Spinner gives a number instead of a crash. If it were missing from both
        // dumps the difference would be 0, not the expected 1.4, so the test would still fail.
        return -1000.0f;
    };
    // 28 frames held right at 3 units a second.
    EXPECT_NEAR(spinnerX(first) - spinnerX(still), 28 * 3.0f / 60.0f, 1e-3);
}

// Returns a pointer into the dump, so the dump must outlive it. The first object with the name
// wins, and null means that there is none.
const Json* Named(const Json& dump, const std::string& name) {
    for (const Json& o : dump["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

TEST(InputScript, FingersDragOutsideTheUiHoldAJoystickAndTapAButtonTheSameWayTwice) {
    const InputScript script = InputScript::Parse(kFingers, "fingers.txt");
    const Json first = Replay(script, 80);
    EXPECT_EQ(first, Replay(script, 80));
    const Json* crate = Named(first, "Touch Crate");
    ASSERT_NE(crate, nullptr);
    // The finger goes from 352,360 to 424,288, which is 72 pixels each way and one world unit by
    // the script's own note. The crate therefore goes from (-4, 0) to about (-3, -1); the lower y
    // in the script moves it down, so pointer heights count upwards.
    EXPECT_NEAR((*crate)["position"][0].get<float>(), -3.0f, 0.02f);
    EXPECT_NEAR((*crate)["position"][1].get<float>(), -1.0f, 0.02f);
    // Components are picked by their place in the dump, so reordering them on this object breaks
    // the check. The finger moved twice, on frames 6 and 8, but that is a single drag.
    EXPECT_EQ((*crate)["components"][1]["fields"]["drags"], 1);
    const Json* panel = Named(first, "Demo Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["components"][0]["fields"]["clicks"], 1) << "the tap on Shake!";

    // Halfway, the joystick is held by the second finger, tilted right.
    const Json half = Replay(script, 20);
    // A shorter run is needed because finger 1 lifts on frame 30, long before the dump at 80.
    // Frame 20 falls between its move on frame 5 and that lift. The dump is kept in a variable
    // since Named points into it.
    const Json* status = Named(half, "Status");
    ASSERT_NE(status, nullptr);
    const std::string text = (*status)["components"][1]["fields"]["text"].get<std::string>();
    EXPECT_NE(text.find("Stick: +0.7 +0.0"), std::string::npos) << text;
}

TEST(InputScript, APadSessionRecordsItsOwnLinesAndReplaysToTheSameDump) {
    const InputScript script = InputScript::Parse(kPad, "pad.txt");
    const Json played = Replay(script, 60);
    const auto spinnerX = [](const Json& dump) {
        return (*Named(dump, "Spinner"))["position"][0].get<float>();
    };
    // The spinner walks at its one speed for any tilt past the dead zone: 30
    // frames at 3 units a second. Pad 1's tilt the other way does not count.
    const float moved = spinnerX(played) - spinnerX(Replay(InputScript::Parse("", "none.txt"), 60));
    // The tilt lasts from frame 5 through 34, which is 30 frames and 1.5 units. Easing it to 0.6
    // on frame 20 must not slow the walk, and 0.1 on frame 2 must not start it early.
    EXPECT_NEAR(moved, 30 * 3.0f / 60.0f, 1e-3);

    // What a recording of it writes: the pads' own events, and neither the axes
    // nor the pointer they set (the replay sets them again).
    TestWorld live(3);
    InputRecorder recorder;
    // The script's feed is added ahead of the recorder's, so that the recorder captures a frame's
    // input after the script has changed it.
    live.engine.AddInputFeed([&](InputState& in, std::uint64_t f) { script.Apply(in, f); });
    live.engine.AddInputFeed([&](InputState& in, std::uint64_t f) { recorder.Capture(in, f); });
    live.engine.LoadSceneNow("Demo");
    live.Step(60);
    const std::string text = recorder.Text();
    // The plug lines are not in kPad. The first event for a pad plugs it in, so the recording
    // gains "2 pad plug" before pad 0's first axis and "6 pad 1 plug" before pad 1's.
    for (const char* line : {"2 pad plug\n", "5 pad axis LeftX 1\n", "6 pad 1 plug\n",
                             "6 pad 1 axis LeftX -1\n", "20 pad axis LeftX 0.6\n", "36 pad down A\n",
                             "50 pad 1 pull\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(text.find("axis Horizontal"), std::string::npos) << text;
    EXPECT_EQ(text.find("pointer 640 648"), std::string::npos) << text;
    EXPECT_EQ(text.find("down PadA"), std::string::npos) << text;
    // The recorded text runs in a new world and is held against the run of the handwritten script,
    // which covers whatever the searches for single lines miss.
    EXPECT_EQ(Replay(InputScript::Parse(text, "recorded.txt"), 60), played);
}

TEST(InputScript, KeysGoDownAndUpOnTheirFrames) {
    const InputScript script = InputScript::Parse(kWalk, "walk.txt");
    InputState in;
    std::vector<std::string> seen;
    for (std::uint64_t f = 1; f <= 50; ++f) {
        // A new frame has to begin before the script is applied, because WentDown tells of this
        // frame alone. Mouse0 is held on frames 31 and 32, yet the list must end up with one
        // click.
        in.BeginFrame();
        script.Apply(in, f);
        if (in.WentDown(Key::Mouse0)) seen.push_back("click@" + std::to_string(f));
        // Frame 10 lies inside the hold of D and frame 40 inside that of W, so each key shows up
        // as a full tilt of its axis.
        if (f == 10) {
            EXPECT_EQ(in.AxisRaw("Horizontal"), 1.0f);
        }
        if (f == 40) {
            EXPECT_EQ(in.AxisRaw("Vertical"), 1.0f);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"click@31"}));
    // The pointer was placed on frame 20 and must stay there for the 30 frames in which nothing
    // moves it.
    EXPECT_EQ(in.Pointer(), Vec2(640, 360));
}

TEST(InputScript, TheRecorderWritesWhatThePlayerReplays) {
    const InputScript script = InputScript::Parse(kWalk, "walk.txt");
    InputRecorder recorder;
    InputState live;
    for (std::uint64_t f = 1; f <= 60; ++f) {
        live.BeginFrame();
        script.Apply(live, f);
        // Captured after Apply and before the next BeginFrame, while the frame's presses and
        // releases can still be seen.
        recorder.Capture(live, f);
    }
    // The recorded text need not look like kWalk, whose comments are no part of the input. What
    // has to match is the state it produces, frame by frame.
    const InputScript again = InputScript::Parse(recorder.Text(), "recorded.txt");
    InputState a, b;
    for (std::uint64_t f = 1; f <= 60; ++f) {
        a.BeginFrame();
        b.BeginFrame();
        script.Apply(a, f);
        again.Apply(b, f);
        for (Key k : {Key::D, Key::W, Key::Mouse0}) {
            // ASSERT stops at the first frame that differs, where EXPECT would go on to repeat the
            // same difference on the frames after it.
            ASSERT_EQ(a.Held(k), b.Held(k)) << KeyName(k) << " at frame " << f;
            ASSERT_EQ(a.WentDown(k), b.WentDown(k)) << KeyName(k) << " at frame " << f;
        }
    }
}

TEST(InputScript, BadLinesNameTheirLine) {
    // Messages begin with the file and a line counted from 1, so the bad second line of the first
    // case is s.txt:2. A frame of 23 digits does not fit in 64 bits and is refused by name. The
    // last cases depend on earlier lines, as the parser follows which pads are plugged in: "3 pad
    // 2 down A" plugs pad 2 by itself, so the explicit plug on frame 5 is one too many.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 down D\nx down D\n", "s.txt:2: a line starts with a frame number"},
        {"0 down D\n", "s.txt:1: frames count from 1"},
        {"3 press D\n", "s.txt:1: unknown action \"press\""},
        {"3 down Dee\n", "s.txt:1: unknown key \"Dee\""},
        {"3 pointer 4\n", "s.txt:1: pointer needs x and y"},
        {"3 up D extra\n", "s.txt:1: unexpected \"extra\""},
        {"-3 down D\n", "s.txt:1: a line starts with a frame number, not \"-3\""},
        {"+3 down D\n", "s.txt:1: a line starts with a frame number"},
        {"99999999999999999999999 down D\n", "s.txt:1: the frame 99999999999999999999999 is too far"},
        {"3 axis Sideways 0.5\n", "s.txt:1: unknown axis \"Sideways\""},
        {"3 axis Vertical 2\n", "s.txt:1: an axis goes from -1 to 1"},
        {"3 down\n", "s.txt:1: down needs a key"},
        {"3 pad press A\n", "s.txt:1: pad is followed by plug, pull, down, up or axis, not \"press\""},
        {"3 pad down Z\n", "s.txt:1: unknown pad button \"Z\""},
        {"3 pad up\n", "s.txt:1: pad up needs a button"},
        {"3 pad axis LeftZ 0.5\n", "s.txt:1: unknown pad axis \"LeftZ\""},
        {"3 pad axis LeftX -1.5\n", "s.txt:1: the pad axis LeftX goes from -1 to 1"},
        {"3 pad axis RightTrigger -0.5\n", "s.txt:1: the pad axis RightTrigger goes from 0 to 1"},
        {"3 pad axis RightX\n", "s.txt:1: pad axis needs a name and a value"},
        {"3 pad 4 down A\n", "s.txt:1: pads are numbered 0 to 3"},
        {"3 pad down A B\n", "s.txt:1: unexpected \"B\""},
        {"3 pad pull\n", "s.txt:1: pad 0 is not plugged in at frame 3"},
        {"3 pad 2 down A\n5 pad 2 plug\n", "s.txt:2: pad 2 is already plugged in at frame 5"},
        {"3 pad plug\n4 pad pull\n6 pad pull\n", "s.txt:3: pad 0 is not plugged in at frame 6"},
    };
    for (const auto& [text, message] : cases) {
        ExpectRefused<std::runtime_error>([&] { InputScript::Parse(text, "s.txt"); }, {message},
                                          text);
    }
}

TEST(InputScript, AFolderIsNotAnEmptyScript) {
    // On Linux a file stream can open a folder and then read nothing from it, which would pass for
    // an empty and therefore valid script. The whole message is compared, so no mentions are
    // listed.
    const std::string folder = TestFolder("script-folder").string();
    EXPECT_EQ(ExpectRefused<std::runtime_error>([&] { InputScript::Load(folder); }, {}, folder),
              folder + ": is a folder, not an input script");
}

// The executable as a player or CI calls it, bounded so that a run that never
// ends fails instead of hanging the suite. A caller that does not read the
// errors expects none: an error the game logged fails the test, as in-process.
int RunGame(const std::string& args, std::string* errors = nullptr) {
    // std::system hands back a status and no output, so the errors go through a file, which the
    // redirection empties at each run. The shell splits args, so the values in it must be free of
    // spaces.
    const std::string err = (TestFolder("stderr") / "stderr.txt").string();
    const int status =
        std::system(("timeout 60 " + std::string(VB_EXECUTABLE) + " " + args + " 2>" + err).c_str());
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    if (errors)
        *errors = text.str();
    else
        EXPECT_EQ(text.str().find("error: "), std::string::npos) << args << "\n" << text.str();
    // The status is packed and has to be taken apart: on Linux an exit code of 2 arrives as 512. A
    // run cut off by timeout exits with 124, and -1 stands for a shell that did not exit normally;
    // neither matches a code the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, so two missing dumps would compare equal.
// The tests that compare dumps therefore also check that one is not empty, or parse it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Executable, HeadlessRunsReplayAndDumpRepeatably) {
    const std::string dir = TestFolder("replay").string() + "/";
    {
        // The stream is a temporary that closes at the end of the statement, so the script is on
        // disk before the game starts.
        std::ofstream(dir + "walk.txt") << kWalk;
    }
    // A save folder of its own: runs of other tests hold the default one, and a game that
    // finds its folder in use says so on screen, which the dump shows.
    const std::string common = "--headless --scene Demo --frames 120 --seed 9 --save-dir " + dir +
                               "saves --input " + dir + "walk.txt --record " + dir +
                               "rec.txt --dump ";
    ASSERT_EQ(RunGame(common + dir + "one.json"), 0);
    // Everything but the dump's name is shared with the first run, the save folder included, so
    // what that run left behind must not change this one.
    ASSERT_EQ(RunGame(common + dir + "two.json"), 0);
    const std::string one = ReadFile(dir + "one.json");
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, ReadFile(dir + "two.json"));
    const Json dump = Json::parse(one);
    EXPECT_EQ(dump["frame"], 120);
    EXPECT_NE(ReadFile(dir + "rec.txt").find("2 down D"), std::string::npos);
}

TEST(Executable, NoFramesLoadsTheSceneDumpsItAndEnds) {
    const std::string dump = (TestFolder("no-frames") / "dump.json").string();
    // Zero is a real count here and does not mean "no limit": the scene is loaded and dumped
    // without a step, and the frame counter stays at 0.
    ASSERT_EQ(RunGame("--headless --scene Demo --frames 0 --dump " + dump), 0);
    const Json loaded = Json::parse(ReadFile(dump));
    EXPECT_EQ(loaded["frame"], 0);
    EXPECT_EQ(loaded["scene"], "Demo");
}

TEST(Executable, ARecordedMobileRunWithTouchesReplaysToTheSameDump) {
    const std::string dir = TestFolder("touch-replay").string() + "/";
    {
        std::ofstream(dir + "fingers.txt") << kFingers;
    }
    const std::string common =
        "--headless --platform mobile --scene Demo --frames 90 --seed 4 --save-dir " + dir + " ";
    ASSERT_EQ(RunGame(common + "--input " + dir + "fingers.txt --record " + dir + "rec.txt --dump " +
                      dir + "played.json"),
              0);
    const std::string recorded = ReadFile(dir + "rec.txt");
    // Looked for before the replay, so that a recording without the finger's moves is reported as
    // such and not merely as two dumps that differ.
    EXPECT_NE(recorded.find("8 touch move 0 424 288"), std::string::npos) << recorded;
    ASSERT_EQ(RunGame(common + "--input " + dir + "rec.txt --dump " + dir + "replayed.json"), 0);
    const std::string played = ReadFile(dir + "played.json");
    EXPECT_EQ(played, ReadFile(dir + "replayed.json"));
    const Json dump = Json::parse(played);
    const Json* crate = Named(dump, "Touch Crate");
    ASSERT_NE(crate, nullptr);
    // Two equal dumps could also come from two runs in which no touch arrived. The crate going
    // from -4 to -3 rules that out.
    EXPECT_NEAR((*crate)["position"][0].get<float>(), -3.0f, 0.02f) << "the finger moved it";
}

TEST(Executable, APadScriptReplaysInAWindowAsItDoesHeadless) {
    const std::string dir = TestFolder("pad-window").string() + "/";
    {
        std::ofstream(dir + "pad.txt") << kPad;
    }
    // The window is SDL's dummy driver (as the suite runs), paced to real time.
    const std::string common = "--scene Demo --frames 60 --seed 5 --input " + dir + "pad.txt ";
    // The runs get separate save folders, a and b, so that neither finds what the other saved.
    ASSERT_EQ(RunGame(common + "--headless --save-dir " + dir + "a --dump " + dir + "headless.json"), 0);
    ASSERT_EQ(RunGame(common + "--save-dir " + dir + "b --dump " + dir + "window.json"), 0);
    const std::string headless = ReadFile(dir + "headless.json");
    EXPECT_FALSE(headless.empty());
    // The files are compared as text, so nothing in a dump may depend on the window or on how long
    // the frames really took.
    EXPECT_EQ(headless, ReadFile(dir + "window.json"));
}

TEST(Executable, WrongFlagsAndBrokenScenesExitNonZeroWithAMessage) {
    std::string errors;
    // Exit code 2 stands for a command line that cannot be understood. Code 1, further down, is
    // for one that reads well but cannot be carried out, such as a recording that cannot be
    // written or a scene that does not exist.
    EXPECT_EQ(RunGame("--headless --frames many", &errors), 2);
    EXPECT_NE(errors.find("--frames takes a whole number"), std::string::npos) << errors;
    EXPECT_EQ(RunGame("--bogus", &errors), 2);
    EXPECT_NE(errors.find("unknown flag \"--bogus\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("usage:"), std::string::npos);
    // The word after --scene is itself a flag, so it is not taken as the scene's name and --scene
    // is left without a value.
    EXPECT_EQ(RunGame("--scene --headless --frames 1", &errors), 2);
    EXPECT_NE(errors.find("--scene needs a value"), std::string::npos) << errors;
    EXPECT_EQ(RunGame("--headless --frames 1 --record /no/such/dir/rec.txt", &errors), 1);
    EXPECT_NE(errors.find("--record /no/such/dir/rec.txt: cannot be written"), std::string::npos) << errors;

    const std::string assets = std::string(VB_TEST_DATA) + "/core";
    EXPECT_EQ(RunGame("--headless --frames 1 --scene NoSuchScene", &errors), 1);
    EXPECT_NE(errors.find("no scene named \"NoSuchScene\""), std::string::npos) << errors;
    const std::string badLog = (TestFolder("bad") / "bad.txt").string();
    // Started without RunGame because the variable that points the game at the test's assets has
    // to stand in front of the command.
    const int rc = std::system(("VAULTBREAK_ASSETS=" + assets + " " + VB_EXECUTABLE +
                                " --headless --frames 1 --scene bad/unknown_component 2>" + badLog)
                                   .c_str());
    EXPECT_NE(WEXITSTATUS(rc), 0);
    const std::string message = ReadFile(badLog);
    EXPECT_NE(message.find("unknown component \"NoSuchThing\""), std::string::npos) << message;
    EXPECT_NE(message.find("unknown_component.json"), std::string::npos) << message;
}

// A broken data file of the game (a copy of its assets with one file changed) stops the game
// before its first frame with exit 1 and one line that names the file and what is wrong in it:
// not a frame without a player, not an assertion of the physics or a crash in Recast.
TEST(Executable, ABrokenDataFileStopsTheGameBeforeAnyFrameNamingIt) {
    // Changes the first match and throws if there is none. Otherwise an asset that no longer holds
    // the text would be copied unbroken, and the case would fail for a reason that is hard to see.
    const auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        if (at == std::string::npos) throw std::logic_error("no " + from);
        return text.replace(at, from.size(), to);
    };
    const std::filesystem::path game = std::filesystem::path(VB_TEST_DATA).parent_path().parent_path() / "assets";
    const auto noManager = [](std::string t) {
        const std::size_t list = t.find("\"components\": [");
        const std::size_t end = t.find("\n  ],", list);
        if (list == std::string::npos || end == std::string::npos) throw std::logic_error("no components");
        // Puts an empty list in place of everything from the key to the closing bracket. The end
        // was found by its newline and two spaces of indentation, so end + 4 takes in those three
        // characters and the bracket and leaves the comma. A template laid out differently needs
        // another search.
        return t.replace(list, end + 4 - list, "\"components\": []");
    };
    // The numbers fail in different ways: 1e39 is valid JSON but above the largest float, about
    // 3.4e38, while -1 fits a float and is out of the field's range.
    const struct {
        const char* name;
        const char* file;  // under assets/
        std::function<std::string(std::string)> change;
        const char* scene;
        std::vector<std::string> mentions;
    } cases[] = {
        {"an empty template", "templates/PlayerBase.json", [](std::string) { return std::string(); },
         "BankEntry_PC", {"PlayerBase.json", "not valid JSON"}},
        {"a crate dragged by 1e39", "templates/Crate.json",
         [&](std::string t) { return replace(t, "\"linearDrag\": 10", "\"linearDrag\": 1e39"); },
         "DeathRow_PC", {"Crate.json", "\"linearDrag\""}},
        {"a crate dragged by -1", "templates/Crate.json",
         [&](std::string t) { return replace(t, "\"linearDrag\": 10", "\"linearDrag\": -1"); },
         "DeathRow_PC", {"Crate.json", "\"linearDrag\""}},
        {"tiny cells", "scenes/ComputersRoom.json",
         [&](std::string t) { return replace(t, "\"cellSize\": 1", "\"cellSize\": 1e-6"); },
         "ComputersRoom_PC", {"ComputersRoom.json", "\"cellSize\""}},
        {"a layer that is a number", "layers.json",
         [&](std::string t) { return replace(t, "\"Default\"", "7"); }, "BankEntry_PC",
         {"layers.json", "is not a name"}},
        {"a shader that is a number", "materials.json",
         [&](std::string t) { return replace(t, "\"shader\": \"sprite\"", "\"shader\": 5"); },
         "BankEntry_PC", {"materials.json", "\"shader\""}},
        {"a scene name that is a number", "scenes.json",
         [&](std::string t) { return replace(t, "\"Splash\"", "3"); }, "BankEntry_PC",
         {"scenes.json", "item 0"}},
        {"a GameManager template without its component (the splash builds it)",
         "templates/GameManager.json", noManager, "Splash", {"GameManager.json", "no GameManager"}},
        {"a GameManager template without its component (made before a floor)",
         "templates/GameManager.json", noManager, "BankEntry_PC",
         {"GameManager.json", "no GameManager"}},
        {"a base template's name too long for a file", "templates/Ak47Bullet1.json",
         [&](std::string t) {
             // Common file systems allow 255 bytes for a name, so with 300 the lookup itself can
             // fail instead of finding nothing. The message must still be the one for a missing
             // template.
             return replace(t, "\"PlayerBullet\"", "\"" + std::string(300, 'x') + "\"");
         },
         "BankEntry_PC", {"Ak47Bullet1.json", "no template named"}},
        {"an overlay's base that is a number", "scenes/BankEntry_PC.json",
         [&](std::string t) { return replace(t, "\"BankEntry\"", "5"); }, "BankEntry_PC",
         {"BankEntry_PC.json", "\"base\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path assets = TestFolder("broken-data") / "assets";
        // Every case starts from a whole new copy, so the file broken by one is sound again for
        // the next.
        std::filesystem::remove_all(assets);
        std::filesystem::copy(game, assets, std::filesystem::copy_options::recursive);
        const std::string changed = c.change(ReadFile(assets / c.file));
        std::ofstream(assets / c.file, std::ios::trunc) << changed;
        const std::filesystem::path log = assets.parent_path() / "stderr.txt";
        const int rc = std::system(("VAULTBREAK_ASSETS=" + assets.string() + " timeout 60 " +
                                    VB_EXECUTABLE + " --headless --frames 30 --scene " + c.scene +
                                    " --save-dir " + (assets.parent_path() / "saves").string() +
                                    " 2>" + log.string() + " >/dev/null")
                                       .c_str());
        // A timeout gives 124 and a crash reported by the shell gives more than 128, so 1 means
        // that the game ended by its own decision.
        EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1);
        const std::string errors = ReadFile(log);
        EXPECT_EQ(errors.find("error: "), std::string::npos) << errors;
        // One newline means one line: a second complaint that follows from the first would fail
        // here.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        for (const std::string& m : c.mentions)
            EXPECT_NE(errors.find(m), std::string::npos) << errors << " does not mention " << m;
    }
}

}  // namespace
}  // namespace vb::test
