// Where to go next: the pause panel's line of what the floor wants now,
// read off the save, in the player's language, on both builds.
#include <gtest/gtest.h>

#include "ServicesWorld.hpp"
#include "platform/localisation/Localization.hpp"
#include "session/GameController.hpp"
#include "session/NextGoal.hpp"

namespace vb::test {
namespace {

// The parameter picks the build: true for mobile, false for PC. It goes both to ServicesWorld and
// into the scene name, so the services and the loaded scene belong to the same build.
class NextGoalLine : public ::testing::TestWithParam<bool> {
  protected:
    // `floor` is the scene name without its build suffix: "MoneyVault" loads MoneyVault_Mobile
    // when the parameter is true and MoneyVault_PC when it is false.
    void Load(const std::string& floor) {
        world.w.engine.LoadSceneNow(floor + (GetParam() ? "_Mobile" : "_PC"));
        world.w.Step(2);
    }
    const NextGoal& Goal() {
        return *world.w.engine.ActiveScene()
                    .FindPath("Canvas/PausePanel/Goal/Line")
                    ->GetComponent<NextGoal>();
    }
    std::string Shown() {
        return world.w.engine.ActiveScene()
            .FindPath("Canvas/PausePanel/Goal/Line")
            ->GetComponent<Text>()
            ->text;
    }
    // `language` is an index into AvailableLocales(), not a locale code. The expected text is read
    // from the locale file itself, so a translation can be reworded without touching the tests.
    std::string Entry(int language, const std::string& key) {
        Localization& l10n = world.w.engine.GetSystem<Localization>();
        return Assets::ReadJson("locales/" + l10n.AvailableLocales().at(language).code + ".json")
            .at(key);
    }
    ServicesWorld world{"next-goal", GetParam()};
};

// The lines the pause panel is given, floor by floor, as the story moves on.
TEST_P(NextGoalLine, EachFloorSaysWhatItWantsAsTheStoryMovesOn) {
    Load("BankEntry");
    // One scene's list serves the whole table: KeyFor() takes the lines, the floor and the save as
    // arguments, so the other floors need no loading.
    const std::vector<GoalLine>& lines = Goal().lines;
    struct Case {
        int floor;
        std::vector<bool SaveData::*> done;
        const char* key;
    };
    // On floor 5, arena1Completed alone still asks for the arenas, because that line waits for
    // arenasCompleted. Floor 7 follows arena2Completed, so arena1Completed changes nothing there.
    const std::vector<Case> cases = {
        {1, {}, "goal.findKey"},
        {1, {&SaveData::getKey}, "goal.openPadlock"},
        {1, {&SaveData::getKey, &SaveData::openLockedDoor}, "goal.toDeathRow"},
        {2, {}, "goal.hackComputer"},
        {2, {&SaveData::completePuzzle}, "goal.takeKey"},
        {2, {&SaveData::completePuzzle, &SaveData::getKey}, "goal.backToPadlock"},
        {3, {}, "goal.crossDeathRow"},
        {4, {}, "goal.repairPanel"},
        {4, {&SaveData::getBlueCard}, "goal.repairPanel"},  // the panel comes first
        {4, {&SaveData::repairedPowerPanel}, "goal.takeCard"},
        {4, {&SaveData::repairedPowerPanel, &SaveData::getBlueCard}, "goal.slidingDoor"},
        {5, {&SaveData::arena1Completed}, "goal.clearArenas"},
        {5, {&SaveData::arenasCompleted}, "goal.openFinalVault"},
        {5, {&SaveData::arenasCompleted, &SaveData::finalVaultButtonActivated}, "goal.roundDoor"},
        {7, {&SaveData::arena1Completed}, "goal.clearArena"},
        {7, {&SaveData::arena2Completed}, "goal.backToGoldVault"},
        {10, {}, "goal.beatBoss"},
        {10, {&SaveData::boss01Dead}, "goal.escape"},
    };
    for (const Case& c : cases) {
        // A new save for each case keeps one row's flags from leaking into the next.
        SaveData save;
        for (bool SaveData::*flag : c.done) save.*flag = true;
        EXPECT_EQ(NextGoal::KeyFor(lines, c.floor, save), c.key) << "floor " << c.floor;
    }
    // This also covers floors 6, 8 and 9, which have no row in the table.
    for (int floor = 1; floor <= 10; ++floor)
        EXPECT_FALSE(NextGoal::KeyFor(lines, floor, SaveData{}).empty()) << "floor " << floor;
    EXPECT_TRUE(NextGoal::KeyFor(lines, 0, SaveData{}).empty()) << "off the floors, no line";
}

TEST_P(NextGoalLine, ThePausePanelShowsItInThePlayersLanguageAndFollowsTheSave) {
    world.Save().id_local = LanguageChange::PT;
    world.Save().cutBombermanPassed = true;  // no arrival cutscene holding the clock
    Load("MoneyVault");
    GameController::Instance()->ButtonPause();
    world.w.StepSeconds(0.5);
    ASSERT_TRUE(GameController::Instance()->isOpenPaused);
    EXPECT_EQ(Shown(), Entry(1, "goal.repairPanel"));
    // The flag is changed in the live save while the panel stays open, so the line has to be
    // worked out again after pausing, within one step.
    world.Save().repairedPowerPanel = true;
    world.w.Step();
    EXPECT_EQ(Shown(), Entry(1, "goal.takeCard"));
    // No step runs between this call and the check, so the redraw cannot wait for the next frame.
    world.w.engine.GetSystem<Localization>().SelectLocale(6);
    EXPECT_EQ(Shown(), Entry(6, "goal.takeCard")) << "a change of language redraws it at once";
}

INSTANTIATE_TEST_SUITE_P(Builds, NextGoalLine, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mobile" : "PC"; });

}  // namespace
}  // namespace vb::test
