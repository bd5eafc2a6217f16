/*
 * Loads the real arena scenes with a chosen save and checks what the death of the enemies sets
 * off: completion, saves, the exit grid and the cutscene. Open() writes one arena's three flags,
 * loads its scene and then empties the list of recorded saves, so a test counts only what its own
 * actions cause. Kill() brings the enemies down, and the save listener copies each save into
 * `saves` in order. The parameterised test runs the full sequence on four arenas, while the
 * OneArena tests enter with flags left by earlier visits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesWorld.hpp"
#include "enemies/EnemyBase.hpp"
#include "enemies/GroundEnemy.hpp"
#include "platform/timeline/TimelineDirector.hpp"
#include "session/GameController.hpp"
#include "world/arenas/ArenaManager.hpp"

namespace vb::test {
namespace {

// Pointers to members let one test body work on any arena's flags. All three have the same type,
// so rows in the wrong order would still compile: keep completed, door, cutscene.
struct ArenaCase {
    int number;
    bool SaveData::*completed;
    bool SaveData::*door;
    bool SaveData::*cutscene;
};

// The zero is fixed text, so 2 gives "Arena_02_PC" and only single digits fit the pattern.
std::string SceneOf(int number) {
    return "Arena_0" + std::to_string(number) + "_PC";
}

// One of the real arenas, opened as its door from the gold vault leaves the save.
class Arena : public ::testing::TestWithParam<int> {
  protected:
    Arena() {
        SaveSystem::SetSaveListener([this](const SaveData& d) { saves.push_back(d); });
    }
    // The listener captures `this`, so it has to go before `saves` is destroyed; a later save
    // would otherwise write into a dead vector.
    ~Arena() override { SaveSystem::SetSaveListener({}); }

    void Open(int number, bool doorFlag, bool completed, bool cutscenePassed = false) {
        const ArenaCase& c = Case(number);
        world.Save().*c.door = doorFlag;
        world.Save().*c.completed = completed;
        world.Save().*c.cutscene = cutscenePassed;
        world.w.engine.LoadSceneNow(SceneOf(number));
        world.w.Step(2);
        // Saves made while the scene starts are dropped here, so a test that cares about arrival
        // has to read the live save instead.
        saves.clear();
    }
    // Takes 1 to 4 and does not check the range: Case(3) reads cases[2].
    static const ArenaCase& Case(int number) {
        static const ArenaCase cases[] = {
            {1, &SaveData::arena1Completed, &SaveData::arena1DoorOpened,
             &SaveData::cutArena1GridDoor1Passed},
            {2, &SaveData::arena2Completed, &SaveData::arena2DoorOpened,
             &SaveData::cutArena2GridDoor1Passed},
            {3, &SaveData::arena3Completed, &SaveData::arena3DoorOpened,
             &SaveData::cutArena3GridDoor1Passed},
            {4, &SaveData::arena4Completed, &SaveData::arena4DoorOpened,
             &SaveData::cutArena4GridDoor1Passed}};
        return cases[number - 1];
    }
    // Throws with the path and scene name instead of handing back null. Inactive objects are found
    // too, which the checks on the opened grid rely on.
    GameObject& Find(const std::string& path) {
        GameObject* o = world.w.engine.ActiveScene().FindPath(path);
        if (!o) throw std::runtime_error("no " + path + " in " + Scenes::ActiveName());
        return *o;
    }
    // Each enemy falls to its own death step, which marks it for the arena.
    void Kill(std::size_t keepAlive = 0) {
        // The first `keepAlive` enemies found are skipped: with three enemies, Kill(1) damages
        // indices 1 and 2. At least one must be left to kill, and a failed ASSERT leaves only this
        // helper, not the calling test.
        std::vector<GroundEnemy*> enemies = FindObjectsOfType<GroundEnemy>();
        ASSERT_GT(enemies.size(), keepAlive);
        for (std::size_t i = keepAlive; i < enemies.size(); ++i) enemies[i]->ApplyDamage(1000);
        world.w.Step(2);
    }
    GameController& Level() { return *GameController::Instance(); }

    ServicesWorld world{"arena"};
    std::vector<SaveData> saves;
};

TEST_P(Arena, ItsLastEnemyDownCompletesItOnceSavesOpensTheGridAndPlaysItsCutsceneOnce) {
    const ArenaCase& c = Case(GetParam());
    Open(c.number, false, false);
    const std::string cut = "Places/CutArena" + std::to_string(c.number) + "GridDoor1";
    EXPECT_TRUE(Find("ArenaGridDoor").ActiveSelf()) << "the grid closes the exit";
    EXPECT_EQ(Find("Places/ArenaManager").GetComponent<ArenaManager>()->enemies.size(),
              FindObjectsOfType<EnemyBase>().size());
    EXPECT_GE(FindObjectsOfType<EnemyBase>().size(), 3u);

    Kill(1);
    EXPECT_FALSE(world.Save().*c.completed) << "one enemy still stands";
    EXPECT_TRUE(saves.empty());
    EXPECT_TRUE(Find("ArenaGridDoor").ActiveSelf());

    Kill();
    // Completion and the exit door share one save, while the cutscene flag is still down in it.
    // Someone who quits now comes back in the state that the last test in this file opens with.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(saves[0].*c.completed);
    EXPECT_TRUE(saves[0].*c.door) << "the exit door opens with it";
    EXPECT_FALSE(saves[0].*c.cutscene);
    EXPECT_FALSE(Find("ArenaGridDoor").ActiveSelf());
    EXPECT_TRUE(Find(cut).ActiveSelf());
    EXPECT_TRUE(Find(cut).GetComponent<TimelineDirector>()->IsPlaying());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Level().CanPause());
    EXPECT_TRUE(Level().RunningCutscene());
    world.w.StepSeconds(0.15);
    EXPECT_FALSE(Find("Canvas/HUD").ActiveSelf()) << "the HUD goes while the clock stands still";

    // The full length is stepped on top of the 0.15 s already played, so the timeline is past its
    // end whatever its length.
    world.w.StepSeconds(Find(cut).GetComponent<TimelineDirector>()->Length());
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_TRUE(saves[1].*c.cutscene);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Level().CanPause());
    EXPECT_FALSE(Level().RunningCutscene());
    EXPECT_TRUE(Find("Canvas/HUD").ActiveSelf());
    EXPECT_FALSE(Find(cut).ActiveSelf());
    world.w.Step(30);
    EXPECT_EQ(saves.size(), 2u) << "nothing more to save";
    EXPECT_FALSE(Find("ArenaGridDoor").ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(EachArena, Arena, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Arena" + std::to_string(info.param); });

// A separate suite for tests without a parameter. GetParam() has no value here, so each test
// passes its arena number to Open().
class OneArena : public Arena {};

// The gold-vault door saves before it lowers the flag: an arena continued from
// that save stands open and its last enemy completes nothing.
TEST_F(OneArena, ContinuedFromASaveWithItsDoorFlagUpItIsNotCompleted) {
    Open(2, true, false);
    EXPECT_FALSE(Find("ArenaGridDoor").ActiveSelf());
    // Every enemy dies, as in the full sequence; only the door flag set before loading makes the
    // outcome differ.
    Kill();
    world.w.Step(5);
    EXPECT_FALSE(world.Save().arena2Completed);
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Find("Places/CutArena2GridDoor1").ActiveSelf());
}

TEST_F(OneArena, ACompletedArenaIsEmptyOpenAndQuiet) {
    Open(3, true, true, true);
    EXPECT_FALSE(Find("Enemies").ActiveSelf());
    EXPECT_TRUE(Find("Places/ArenaManager").GetComponent<ArenaManager>()->enemies.empty());
    EXPECT_FALSE(Find("ArenaGridDoor").ActiveSelf());
    world.w.Step(10);
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Find("Places/CutArena3GridDoor1").ActiveSelf());
}

// Left during its cutscene: the next visit shows nothing of it and marks it passed.
TEST_F(OneArena, ACutsceneLeftUnfinishedIsMarkedPassedOnTheNextVisit) {
    Open(4, true, true, false);
    // Nothing is killed or played here: the flag went in as false and has been raised by the time
    // Open() returns.
    EXPECT_TRUE(world.Save().cutArena4GridDoor1Passed);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Level().CanPause());
}

}  // namespace
}  // namespace vb::test
