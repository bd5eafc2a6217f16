#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "TestWorld.hpp"
#include "platform/InputScript.hpp"
#include "player/PlayerController.hpp"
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

// How far each build's script goes along the route, and the save when it has
// played out: what the last floor left.
struct Build {
    const char* script;
    std::size_t arrivals;
    Arrival end;
};

// Both scripts play the whole game: through the four arenas to the final vault,
// the boss, the closing video and back to the menu.
const Build kPC{"pc.txt", kRoute.size(), kRoute.back()};
const Build kMobile{"mobile.txt", kRoute.size(), kRoute.back()};

bool IsLevel(const std::string& scene) {
    return scene != "Splash" && scene != "Menu" && scene != "CutsceneInitial" &&
           scene != "CutsceneFinal";
}

class Playthrough : public ::testing::TestWithParam<bool> {};

TEST_P(Playthrough, PlaysFromTheSplashThroughEveryFloorOnTheRoute) {
    const bool mobile = GetParam();
    const std::string suffix = mobile ? "_Mobile" : "_PC";
    const Build& build = mobile ? kMobile : kPC;
    const InputScript script =
        InputScript::Load(std::string(VB_TEST_DATA) + "/playthrough/" + build.script);
    TestWorld w(kSeed, mobile);
    // Both are the engine's own, and go with it.
    SaveSystem::SetSaveFolder(TestFolder(mobile ? "playthrough-mobile" : "playthrough-pc"));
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
}

INSTANTIATE_TEST_SUITE_P(Builds, Playthrough, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mobile" : "PC"; });

}  // namespace
}  // namespace vb::test
