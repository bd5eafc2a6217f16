// The run, measured: the clock counts game time on the floors only, a visit
// goes on through a death, a door settles the floor's best time, a new game
// starts the figures again, and the record beside the save follows the
// rules of the game's other files there.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "../platform/LogLines.hpp"
#include "ServicesWorld.hpp"
#include "frontend/MenuController.hpp"
#include "player/PlayerController.hpp"
#include "services/RunRecord.hpp"
#include "session/GameController.hpp"

namespace vb::test {
namespace {

long Frames(double seconds) {
    return std::lround(seconds * 60.0);
}

class RunClock : public ::testing::Test {
  protected:
    void SetUp() override {
        // The bank entry's cops would have their say over a long wait.
        PlayerController::SetDebugInvulnerable(true);
        // No arrival cutscene upstairs: the clock there runs once the transition is over.
        world.Save().cutCameraSecurityPassed = true;
        world.w.engine.LoadSceneNow("BankEntry_PC");
        world.w.Step();
    }
    RunRecord& Record() { return world.w.engine.GetSystem<RunRecord>(); }
    long FloorFrames() { return Frames(Record().Run().Floor(1)); }
    // Walks the player into the door up to the computers room.
    void TakeTheDoorUp() {
        FindWithTag("Player")->transform().SetPosition({0, 15.2f});
        for (int f = 0; f < 240 && Scenes::ActiveName() == "BankEntry_PC"; ++f) {
            if (GameObject* player = FindWithTag("Player"))
                player->GetComponent<Rigidbody2D>()->SetVelocity({0, 4});
            world.w.Step();
        }
        ASSERT_EQ(Scenes::ActiveName(), "ComputersRoom_PC");
        world.w.StepSeconds(1.1);  // the screen transition's end sets the clock running
    }

    ServicesWorld world{"run-clock"};
};

TEST_F(RunClock, OnlyGameTimeOnTheFloorsCounts) {
    const long start = FloorFrames();
    world.w.Step(60);
    EXPECT_EQ(FloorFrames() - start, 60);
    EXPECT_EQ(Frames(Record().Run().seconds), FloorFrames());

    // The pause panel stops the clock, and the run's with it.
    world.w.Press(Key::Escape);
    world.w.Step(90);
    ASSERT_TRUE(GameController::Instance()->isOpenPaused);
    world.w.Press(Key::Escape);
    world.w.Step();
    EXPECT_LE(FloorFrames() - start, 62);

    // A cutscene running on the game clock does not count either.
    const long beforeCutscene = FloorFrames();
    GameController::Instance()->SetRunningCutscene(true);
    world.w.Step(60);
    EXPECT_EQ(FloorFrames(), beforeCutscene);
    GameController::Instance()->SetRunningCutscene(false);

    // Off the floors nothing counts.
    const double run = Record().Run().seconds;
    world.w.engine.LoadSceneNow("Menu");
    world.w.Step(120);
    EXPECT_EQ(Record().Run().seconds, run);
    EXPECT_FALSE(Record().Floor());
}

TEST_F(RunClock, ADeathGoesOnWithTheVisitAndCounts) {
    world.w.Step(30);
    PlayerController::SetDebugInvulnerable(false);
    FindObjectOfType<PlayerController>()->ApplyDamage(100);
    world.w.StepSeconds(2.0);  // the fall, and the floor again from its last spawn
    ASSERT_EQ(Scenes::ActiveName(), "BankEntry_PC");
    EXPECT_EQ(Record().Run().deaths, 1);
    EXPECT_GT(Record().VisitSeconds(), 2.0) << "the visit did not start again";
    EXPECT_EQ(Frames(Record().VisitSeconds()), FloorFrames());
}

TEST_F(RunClock, ADoorSettlesTheFloorsBestTimeFromARunsFirstVisit) {
    EXPECT_FALSE(Record().BestTime(1));
    world.w.Step(120);
    TakeTheDoorUp();
    const std::optional<double> first = Record().BestTime(1);
    ASSERT_TRUE(first);
    EXPECT_GT(*first, 2.0);
    EXPECT_LT(Record().VisitSeconds(), 1.1) << "a new floor, a new visit";
    // Back down later in the same run: a visit that did not start where the
    // floor does is no best, however quick.
    world.w.engine.LoadSceneNow("BankEntry_PC");
    world.w.Step(2);
    TakeTheDoorUp();
    EXPECT_EQ(Record().BestTime(1), first);
    // The next run's first visit is, and a faster one takes its place.
    Record().StartRun();
    world.w.engine.LoadSceneNow("BankEntry_PC");
    world.w.Step(2);
    TakeTheDoorUp();
    EXPECT_LT(*Record().BestTime(1), *first);
    const double best = *Record().BestTime(1);
    Record().StartRun();
    world.w.engine.LoadSceneNow("BankEntry_PC");
    world.w.Step(600);
    TakeTheDoorUp();
    EXPECT_EQ(Record().BestTime(1), best) << "a slower one leaves it";
}

TEST_F(RunClock, ANewGameStartsTheFiguresAgainAndKeepsTheBestTimes) {
    world.w.Step(60);
    TakeTheDoorUp();
    world.w.engine.LoadSceneNow("Menu");
    world.w.Step();
    FindObjectOfType<MenuController>()->ButtonYesNewGame();
    world.w.StepSeconds(0.5);
    EXPECT_EQ(Record().Run(), RunFigures{});
    EXPECT_TRUE(Record().BestTime(1));
}

// The game started again finds the run where the last one left it.
TEST(RunRecordFile, TheRunAndTheBestTimesHoldAcrossARestart) {
    const std::filesystem::path dir = TestFolder("run-restart");
    RunFigures left;
    {
        ServicesWorld first(ServicesWorld::Kept{dir}, true);
        first.w.engine.LoadSceneNow("DeathRow_Mobile");
        first.w.Step(90);
        RunRecord& record = first.w.engine.GetSystem<RunRecord>();
        record.Count(RunCounter::Coins, 5);
        record.Count(RunCounter::SafesOpened);
        record.FloorLeft();
        record.EndRun();
        left = record.Run();
    }
    ServicesWorld again(ServicesWorld::Kept{dir}, true);
    const RunRecord& record = again.w.engine.GetSystem<RunRecord>();
    EXPECT_EQ(record.Run(), left);
    EXPECT_EQ(record.Run().coins, 5);
    EXPECT_EQ(Frames(record.Run().Floor(3)), 90);
    EXPECT_TRUE(record.BestTime(3));
    EXPECT_TRUE(record.GameFinished());
}

TEST(RunRecordFile, AFileThatCannotBeReadIsKeptAsideAndAnUnusableEntryLeftOut) {
    const std::filesystem::path dir = TestFolder("run-file");
    const std::filesystem::path file = dir / RunRecord::kFileName;
    {
        std::ofstream(file) << "{\"run\": {\"deaths\": ";
        CapturedLog log;
        ServicesWorld world(ServicesWorld::Kept{dir}, false);
        EXPECT_EQ(CountLines(log, LogLevel::Warning, "cannot be read"), 1);
        EXPECT_TRUE(std::filesystem::exists(dir / "run.json.corrupt"));
        EXPECT_EQ(world.w.engine.GetSystem<RunRecord>().Run(), RunFigures{});
    }
    std::ofstream(file) << R"({"finished": true,
        "best": {"BankEntry": 12.5, "Basement": 3, "DeathRow": -1},
        "run": {"deaths": 3, "coins": -2, "floors": [1, 2], "seconds": 40.5}})";
    CapturedLog log;
    ServicesWorld world(ServicesWorld::Kept{dir}, false);
    const RunRecord& record = world.w.engine.GetSystem<RunRecord>();
    EXPECT_TRUE(record.GameFinished());
    EXPECT_EQ(record.BestTime(1), 12.5);
    EXPECT_FALSE(record.BestTime(3));
    EXPECT_EQ(record.Run().deaths, 3);
    EXPECT_EQ(record.Run().coins, 0);
    EXPECT_EQ(record.Run().seconds, 40.5);
    EXPECT_EQ(record.Run().Floor(1), 0.0);
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "left out"), 4);
}

TEST(RunRecordFile, NothingIsWrittenBeforeTheFileWasRead) {
    const std::filesystem::path dir = TestFolder("run-unread");
    {
        TestWorld w;
        SaveSystem::SetSaveFolder(dir);  // the engine's own: it goes with it
        w.engine.GetSystem<RunRecord>().EndRun();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / RunRecord::kFileName));
}

TEST(RunTimes, ReadAsMinutesSecondsAndTenths) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0:00.0"},     {0.96, "0:00.9"},     {59.99, "0:59.9"}, {61.25, "1:01.2"},
        {3599.9, "59:59.9"}, {3723.4, "1:02:03.4"}, {-4.0, "0:00.0"},  {NAN, "0:00.0"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(FormatRunTime(seconds), shown) << seconds;
}

}  // namespace
}  // namespace vb::test
