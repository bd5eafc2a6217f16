#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <optional>
#include <variant>
#include <vector>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TestWorld.hpp"
#include "backend/sdl/SdlBackend.hpp"
#include "platform/Dump.hpp"
#include "platform/InputScript.hpp"
#include "player/PlayerController.hpp"
#include "services/RunRecord.hpp"
#include "services/SaveSystem.hpp"

namespace vb::test {
namespace {

// The seed the playthroughs were written with: the cops' wandering and every
// other draw repeat with it, so the scripts' walks meet the same floors.
constexpr std::uint64_t kSeed = 24;

// What the save says when a scene comes: the progress code and every progress
// flag that differs from a new game's ("getKey", or "!arena1DoorOpened" for a
// grid door that closed).
struct Arrival {
    std::string scene;
    int code;
    std::vector<std::string> flags;
    std::uint64_t frame = 0;  // when it came, for whoever re-records a floor
};

std::string Describe(const std::vector<Arrival>& route) {
    std::string out;
    for (const Arrival& a : route) {
        out += "\n  frame " + std::to_string(a.frame) + ": " + a.scene + ", code " +
               std::to_string(a.code);
        for (const std::string& f : a.flags) out += " " + f;
    }
    return out;
}

std::vector<std::string> ChangedFlags(const SaveData& save) {
    static const SaveData fresh;
    // Settings and the advert request are the player's, not the floors'.
    const std::vector<std::string_view> notProgress = {
        "postEnabled", "togglePost", "vibrationEnabled", "toggleVibration", "showInterstitialAd"};
    std::vector<std::string> changed;
    for (const SaveData::Field& field : SaveData::Fields()) {
        const auto* flag = std::get_if<bool SaveData::*>(&field.member);
        if (!flag ||
            std::find(notProgress.begin(), notProgress.end(), field.name) != notProgress.end())
            continue;
        if (save.**flag != fresh.**flag)
            changed.push_back((save.**flag ? "" : "!") + std::string(field.name));
    }
    return changed;
}

// What the floors down to the money vault leave, then what the gold vault and
// its arenas add, in the save's order (theirs all come after).
std::vector<std::string> BelowTheMoneyVault(const std::vector<std::string>& more) {
    static const char* const kLeft[] = {"passedLv3",
                                        "getKey",
                                        "openLockedDoor",
                                        "completePuzzle",
                                        "cutComputersPuzzlePassed",
                                        "cutCameraSecurityPassed",
                                        "smallSafe1Opened",
                                        "smallSafe2Opened",
                                        "smallSafe3Opened",
                                        "largeSafe1Opened",
                                        "repairedPowerPanel",
                                        "getBlueCard",
                                        "openAutomaticDoor",
                                        "cutBombermanPassed",
                                        "cardBombermanDied",
                                        "droppedBlueCard",
                                        "cutWirePuzzlePassed"};
    std::vector<std::string> flags(std::begin(kLeft), std::end(kLeft));
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
}

// What the save holds once the boss is dead: every floor done.
std::vector<std::string> AfterTheBoss() {
    return BelowTheMoneyVault(
        {"arenasCompleted", "arena1Completed", "arena2Completed", "arena3Completed",
         "arena4Completed", "cutArena1GridDoor1Passed", "cutArena2GridDoor1Passed",
         "cutArena3GridDoor1Passed", "cutArena4GridDoor1Passed", "cutFinalVaultPassed",
         "finalVaultButtonActivated", "cutBoss01Passed", "boss01Dead", "alarmTriggered"});
}

// Each scene the game passes through, in order, with what the save must hold
// when it comes: what the floors before it left. A level's name is without its
// build's suffix. The game on this branch ends where the table ends.
const std::vector<Arrival> kRoute = {
    {"Splash", 1, {}},
    {"Menu", 1, {}},
    {"CutsceneInitial", 1, {}},
    {"BankEntry", 1, {}},
    {"ComputersRoom", 2, {}},
    // The pipes solved, the key behind the picture taken and the security room's
    // safe burst, back for the padlock.
    {"BankEntry",
     1,
     {"getKey", "completePuzzle", "cutComputersPuzzlePassed", "cutCameraSecurityPassed",
      "smallSafe1Opened"}},
    {"DeathRow",
     3,
     {"getKey", "openLockedDoor", "completePuzzle", "cutComputersPuzzlePassed",
      "cutCameraSecurityPassed", "smallSafe1Opened"}},
    // The death row's safe burst on the way; the money vault's script marks the
    // laser floor passed as it wakes.
    {"MoneyVault",
     4,
     {"passedLv3", "getKey", "openLockedDoor", "completePuzzle", "cutComputersPuzzlePassed",
      "cutCameraSecurityPassed", "smallSafe1Opened", "smallSafe2Opened"}},
    // The card bomber dead and his card taken, the wires mended, both safes burst:
    // the sliding door opened on the way down.
    {"GoldVault", 5, BelowTheMoneyVault({})},
    // Each arena: its door flag lowered by the gold vault's door on the way in,
    // then cleared and its grid-door cutscene seen on the way out.
    {"Arena_01", 6, BelowTheMoneyVault({"!arena1DoorOpened"})},
    {"GoldVault", 5, BelowTheMoneyVault({"arena1Completed", "cutArena1GridDoor1Passed"})},
    {"Arena_02", 7,
     BelowTheMoneyVault({"arena1Completed", "!arena2DoorOpened", "cutArena1GridDoor1Passed"})},
    {"GoldVault", 5,
     BelowTheMoneyVault({"arena1Completed", "arena2Completed", "cutArena1GridDoor1Passed",
                         "cutArena2GridDoor1Passed"})},
    {"Arena_03", 8,
     BelowTheMoneyVault({"arena1Completed", "arena2Completed", "!arena3DoorOpened",
                         "cutArena1GridDoor1Passed", "cutArena2GridDoor1Passed"})},
    {"GoldVault", 5,
     BelowTheMoneyVault({"arena1Completed", "arena2Completed", "arena3Completed",
                         "cutArena1GridDoor1Passed", "cutArena2GridDoor1Passed",
                         "cutArena3GridDoor1Passed"})},
    {"Arena_04", 9,
     BelowTheMoneyVault({"arena1Completed", "arena2Completed", "arena3Completed",
                         "!arena4DoorOpened", "cutArena1GridDoor1Passed",
                         "cutArena2GridDoor1Passed", "cutArena3GridDoor1Passed"})},
    // The gold vault marks all four arenas cleared as it wakes after the fourth.
    {"GoldVault", 5,
     BelowTheMoneyVault({"arenasCompleted", "arena1Completed", "arena2Completed", "arena3Completed",
                         "arena4Completed", "cutArena1GridDoor1Passed", "cutArena2GridDoor1Passed",
                         "cutArena3GridDoor1Passed", "cutArena4GridDoor1Passed"})},
    // The arenas panel's final-vault button and its cutscene opened the round door.
    {"FinalVault", 10,
     BelowTheMoneyVault({"arenasCompleted", "arena1Completed", "arena2Completed", "arena3Completed",
                         "arena4Completed", "cutArena1GridDoor1Passed", "cutArena2GridDoor1Passed",
                         "cutArena3GridDoor1Passed", "cutArena4GridDoor1Passed",
                         "cutFinalVaultPassed", "finalVaultButtonActivated"})},
    // The boss's entrance seen, the boss dead and the alarm raised: the final
    // vault's door leads out to the closing video, which hands back to the menu.
    {"CutsceneFinal", 10, AfterTheBoss()},
    {"Menu", 10, AfterTheBoss()},
};

// The run's figures a script leaves, its times in frames of game time: the
// same numbers every time it is replayed.
struct Figures {
    std::array<long, RunFigures::kFloors> floorFrames;
    std::array<long, RunFigures::kArenas> arenaFrames;
    int deaths, coins, roundsFired, roundsHit, safesOpened;
};

long Frames(double seconds) {
    return std::lround(seconds * 60.0);
}

// How far each script goes along the route, on which build, the save when it
// has played out (what the last floor left), and the run's figures for the
// scripts that finish the game.
struct Build {
    const char* name;
    const char* script;
    bool mobile;
    std::size_t arrivals;
    Arrival end;
    std::optional<Figures> figures;
};

// The keyboard's and the phone's scripts play the whole game: through the four
// arenas to the final vault, the boss, the closing video and back to the menu.
// Invulnerable, nobody dies. A re-recorded floor changes its own time here (and
// the counts it holds). The controller's plays the first three floors, to the
// money vault, where the bomb thrower's cutscene plays on arrival.
const Build kBuilds[] = {
    {"PC",
     "pc.txt",
     false,
     kRoute.size(),
     kRoute.back(),
     Figures{{2281, 4451, 2547, 6162, 3681, 1401, 1883, 1454, 1305, 3861},
             {841, 1227, 897, 701},
             0, 54, 580, 374, 4}},  // the 5-coin coin of the secret storeroom among them
    {"Mobile",
     "mobile.txt",
     true,
     kRoute.size(),
     kRoute.back(),
     Figures{{857, 3094, 1115, 6186, 3268, 868, 1120, 758, 1138, 3911},
             {525, 792, 522, 913},
             0, 31, 651, 382, 4}},
    {"Pad",
     "pad.txt",
     false,
     8,
     {"MoneyVault",
      4,
      {"passedLv3", "getKey", "openLockedDoor", "completePuzzle", "cutComputersPuzzlePassed",
       "cutCameraSecurityPassed", "smallSafe1Opened", "smallSafe2Opened", "cutBombermanPassed"}},
     std::nullopt},
};

// For the test's name and messages.
void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

bool IsLevel(const std::string& scene) {
    return scene != "Splash" && scene != "Menu" && scene != "CutsceneInitial" &&
           scene != "CutsceneFinal";
}

class Playthrough : public ::testing::TestWithParam<Build> {};

TEST_P(Playthrough, PlaysFromTheSplashThroughEveryFloorOnTheRoute) {
    const Build& build = GetParam();
    const bool mobile = build.mobile;
    const std::string suffix = mobile ? "_Mobile" : "_PC";
    const InputScript script =
        InputScript::Load(std::string(VB_TEST_DATA) + "/playthrough/" + build.script);
    TestWorld w(kSeed, mobile);
    // Both are the engine's own, and go with it.
    SaveSystem::SetSaveFolder(TestFolder(std::string("playthrough-") + build.name));
    PlayerController::SetDebugInvulnerable(true);
    w.engine.AddInputFeed([&](InputState& in, std::uint64_t f) { script.Apply(in, f); });
    // As the executable starts: the splash makes the game's services itself.
    w.engine.LoadSceneNow("Splash");

    std::vector<Arrival> seen;
    const auto look = [&] {
        const SaveData& save = SaveSystem::LocalData();
        seen.push_back(
            {Scenes::ActiveName(), save.dereDeviScene, ChangedFlags(save), w.engine.clock().frame});
    };
    look();
    // The script's last event, and time for its last door or cutscene, or for
    // the closing video (24.5 s) and the menu after it.
    const std::uint64_t frames = script.LastFrame() + 1800;
    for (std::uint64_t f = 0; f < frames; ++f) {
        w.Step();
        if (Scenes::ActiveName() != seen.back().scene) look();
    }

    ASSERT_LE(build.arrivals, kRoute.size());
    SCOPED_TRACE("the run went through:" + Describe(seen));
    for (std::size_t i = 0; i < build.arrivals; ++i) {
        const Arrival& want = kRoute[i];
        const std::string scene = IsLevel(want.scene) ? want.scene + suffix : want.scene;
        ASSERT_LT(i, seen.size()) << "the run stopped in " << seen.back().scene << " before "
                                  << scene;
        SCOPED_TRACE("arriving in " + scene);
        ASSERT_EQ(seen[i].scene, scene);
        EXPECT_EQ(seen[i].code, want.code);
        EXPECT_EQ(seen[i].flags, want.flags);
    }
    EXPECT_EQ(seen.size(), build.arrivals) << "the run went on to " << seen.back().scene;
    const SaveData& save = SaveSystem::LocalData();
    EXPECT_EQ(Scenes::ActiveName(),
              IsLevel(build.end.scene) ? build.end.scene + suffix : build.end.scene);
    EXPECT_EQ(save.dereDeviScene, build.end.code);
    EXPECT_EQ(ChangedFlags(save), build.end.flags) << "at the end of the script";

    // The run, measured: the figures the results card showed.
    if (!build.figures) return;
    const RunRecord& record = w.engine.GetSystem<RunRecord>();
    const RunFigures& run = record.Run();
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(record.GameFinished());
    std::array<long, RunFigures::kFloors> floors{};
    long all = 0;
    for (std::size_t i = 0; i < floors.size(); ++i) all += floors[i] = Frames(run.floorSeconds[i]);
    std::array<long, RunFigures::kArenas> arenas{};
    for (std::size_t i = 0; i < arenas.size(); ++i) arenas[i] = Frames(run.arenaSeconds[i]);
    const Figures& want = *build.figures;
    EXPECT_EQ(floors, want.floorFrames);
    EXPECT_EQ(Frames(run.seconds), all) << "the run's time is its floors' times";
    EXPECT_EQ(arenas, want.arenaFrames);
    EXPECT_EQ(run.deaths, want.deaths);
    EXPECT_EQ(run.coins, want.coins);
    EXPECT_EQ(run.roundsFired, want.roundsFired);
    EXPECT_EQ(run.roundsHit, want.roundsHit);
    EXPECT_EQ(run.safesOpened, want.safesOpened);
}

INSTANTIATE_TEST_SUITE_P(Builds, Playthrough, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The controller's playthrough as a recording: played by the game with
// --record, the recording plays again to the same dump.
TEST(PadPlaythrough, ItsRecordingReplaysToTheSameDump) {
    const std::filesystem::path dir = TestFolder("pad-playthrough");
    const std::string script = std::string(VB_TEST_DATA) + "/playthrough/pad.txt";
    const std::uint64_t frames = InputScript::Load(script).LastFrame() + 600;
    const auto run = [&](const std::string& input, const std::string& name, const std::string& more) {
        const std::string command = "timeout 120 " + std::string(VB_EXECUTABLE) +
                                    " --headless --seed 24 --invulnerable --frames " +
                                    std::to_string(frames) + " --input " + input + " --save-dir " +
                                    (dir / name).string() + " --dump " + (dir / (name + ".json")).string() +
                                    " " + more + " 2>" + (dir / (name + ".err")).string();
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(dir / (name + ".err"));
        return ReadFile(dir / (name + ".json"));
    };
    const std::string played = run(script, "played", "--record " + (dir / "recorded.txt").string());
    const std::string recorded = ReadFile(dir / "recorded.txt");
    EXPECT_NE(recorded.find("pad down DpadDown"), std::string::npos) << recorded.substr(0, 400);
    EXPECT_NE(recorded.find("pad axis RightTrigger 1"), std::string::npos);
    const std::string replayed = run((dir / "recorded.txt").string(), "replayed", "");
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(Json::parse(played)["scene"], "MoneyVault_PC");
    EXPECT_TRUE(played == replayed) << "the recording played to another dump";
}

// And in a window (SDL's dummy driver, as the suite runs), frame for frame as
// headless: the splash, the menu by the d-pad, the opening video skipped by
// the trigger and the bank entry's first steps and talk.
TEST(PadPlaythrough, AWindowPlaysItAsHeadlessDoes) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const InputScript script =
        InputScript::Load(std::string(VB_TEST_DATA) + "/playthrough/pad.txt");
    const auto play = [&](const std::string& name, Backend* window) {
        TestWorld w(kSeed);
        SaveSystem::SetSaveFolder(TestFolder(name));
        PlayerController::SetDebugInvulnerable(true);
        if (window) w.engine.SetBackend(window);
        w.engine.AddInputFeed([&](InputState& in, std::uint64_t f) { script.Apply(in, f); });
        w.engine.LoadSceneNow("Splash");
        w.Step(900);
        Json dump = DumpWorld(w.engine);
        w.engine.SetBackend(nullptr);
        return dump;
    };
    std::unique_ptr<SdlBackend> window;
    try {
        window = std::make_unique<SdlBackend>(BackendOptions{});
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << e.what();
    }
    const Json headless = play("pad-headless", nullptr);
    const Json windowed = play("pad-window", window.get());
    ASSERT_EQ(headless["scene"], "BankEntry_PC");
    EXPECT_TRUE(headless == windowed) << "the window's run went another way";
}

}  // namespace
}  // namespace vb::test
