// The menu's Floors page: locked until the game is finished, then each floor
// starts from it on both builds with its fight back, and whatever the floor
// does, the story's progress is as it was once the replay is over.
#include <gtest/gtest.h>

#include <variant>

#include "FrontEndWorld.hpp"
#include "frontend/FloorsPage.hpp"
#include "platform/storage/FileStore.hpp"
#include "player/PlayerController.hpp"
#include "services/FloorReplay.hpp"
#include "services/RunRecord.hpp"
#include "services/SceneCatalogue.hpp"
#include "session/GameController.hpp"
#include "world/arenas/ArenaManager.hpp"

namespace vb::test {
namespace {

// Every floor done, as the closing video leaves the save.
void Finished(SaveData& s) {
    // Walks the field table, so a flag added there is set too. `*flag` is the pointer to member
    // and `s.**flag` the field itself. showInterstitialAd is left alone: the menu on mobile uses
    // up such a request, and the save would then differ from the story it is compared with.
    for (const SaveData::Field& field : SaveData::Fields())
        if (const auto* flag = std::get_if<bool SaveData::*>(&field.member))
            if (field.name != "showInterstitialAd") s.**flag = true;
    // The loop above sets bools only, so the progress that is not a flag is set by hand; 10 is the
    // last floor's code.
    s.dereDeviScene = 10;
    s.lastChackPointPos = {0.0f, 11.5f};
    s.numberOfCoins = 40;
}

// In the order of the floor codes, which count from 1: code 1 is index 0, BankEntry, and code 10
// is index 9, FinalVault.
const char* const kRows[] = {"BankEntry", "ComputersRoom", "DeathRow", "MoneyVault",
                             "GoldVault", "Arena1",        "Arena2",   "Arena3",
                             "Arena4",    "FinalVault"};

class Floors : public FrontEnd {
  protected:
    // Needs the Menu scene to be the active one. A failed ASSERT leaves this helper only, and the
    // calling test runs on.
    void OpenPage() {
        Get<Button>("Canvas/MenuPanel/Floors").Press();
        Step();
        ASSERT_TRUE(Shown("Canvas/FloorsPage"));
    }
    // The code must be 1 to 10, since the row is looked up unchecked.
    Button& Play(int code) {
        return Get<Button>(std::string("Canvas/FloorsPage/Box/") + kRows[code - 1] + "/Play");
    }
    // What the save file holds now.
    SaveData OnDisk() {
        // Decodes the bytes itself instead of calling SaveSystem::Load, so that looking at the
        // file leaves the save in memory alone.
        return DecodeSaveData(ReadWholeFile(world->saveDir / "save.bin", 1 << 20));
    }
    // Plays a floor from the page, and waits for it.
    void Replay(int code, bool mobile) {
        OpenPage();
        Play(code).Press();
        Seconds(0.6);
        // SceneName's second argument asks for the PC build, hence the negation: code 3 on mobile
        // gives DeathRow_Mobile, code 1 on PC gives BankEntry_PC.
        ASSERT_EQ(Scenes::ActiveName(), *SceneCatalogue::SceneName(code, !mobile));
        Step();
    }
    void QuitToMenu() {
        GameController::Instance()->ButtonQuit();
        Seconds(0.6);
        ASSERT_EQ(Scenes::ActiveName(), "Menu");
    }
};

TEST_F(Floors, UntilTheGameIsFinishedTheyAreShownButLocked) {
    Start("Menu");
    OpenPage();
    EXPECT_TRUE(Shown("Canvas/FloorsPage/Box/Locked"));
    for (int code = 1; code <= 10; ++code) EXPECT_FALSE(Play(code).IsInteractable()) << code;
    // Goes past the locked button straight to the page's operation, which has to refuse by itself.
    // The second that follows is longer than the 0.6 a real start is given.
    Get<FloorsPage>("Canvas/FloorsPage").ButtonPlayFloor(3);
    Seconds(1.0);
    EXPECT_EQ(Scenes::ActiveName(), "Menu");
    // The closing video's end finishes the game, whatever the save says since.
    world->w.engine.GetSystem<RunRecord>().EndRun();
    // One frame is enough for the page to unlock while it stays open.
    Step();
    EXPECT_FALSE(Shown("Canvas/FloorsPage/Box/Locked"));
    EXPECT_TRUE(Play(3).IsInteractable());
}

TEST_F(Floors, EachStartsWhereTheStoryFirstArrivesAndTheStoryStaysAsItWas) {
    for (const bool mobile : {false, true}) {
        for (int code = 1; code <= 10; ++code) {
            SCOPED_TRACE((mobile ? "mobile, floor " : "PC, floor ") + std::to_string(code));
            // A new world for each floor and build, so nothing left by one replay can help or
            // spoil the next.
            Start("Menu", mobile, Finished);
            // Finished edits the save in memory only; without this write the file would not hold
            // the story to compare with.
            SaveSystem::Save();
            // A copy, because Save() returns the live save, which the replay changes.
            const SaveData story = Save();
            ASSERT_EQ(OnDisk(), story);
            const Vec2 start = Get<FloorsPage>("Canvas/FloorsPage")
                                   .floors[static_cast<std::size_t>(code - 1)]
                                   .spawn;
            Replay(code, mobile);
            EXPECT_EQ(Vec2(Save().lastChackPointPos), start);
            EXPECT_EQ(Save().dereDeviScene, code);
            // Half a unit of play, as the player has already lived some frames in the scene by
            // now.
            EXPECT_LT((FindWithTag("Player")->transform().Position() - start).Length(), 0.5f);
            EXPECT_EQ(OnDisk(), story) << "the file keeps the story while the floor plays";
            QuitToMenu();
            EXPECT_EQ(Save(), story);
            EXPECT_EQ(OnDisk(), story);
            EXPECT_FALSE(world->w.engine.GetSystem<FloorReplay>().Running());
            EXPECT_EQ(world->w.engine.ErrorCount(), 0);
        }
    }
}

TEST_F(Floors, TheArenasAndTheBossAreThereToBeBeatenAgain) {
    Start("Menu", false, Finished);
    Replay(6, false);
    EXPECT_FALSE(Save().arena1Completed);
    ArenaManager& arena = *FindObjectOfType<ArenaManager>();
    ASSERT_TRUE(arena.enemiesObject);
    EXPECT_TRUE(arena.enemiesObject->ActiveInHierarchy());
    EXPECT_TRUE(arena.arenaGridDoor->ActiveSelf()) << "the grid is down until they fall";
    QuitToMenu();
    EXPECT_TRUE(Save().arena1Completed);

    // Follows the first replay in the same world, so the story given back there is what this one
    // starts from.
    Replay(10, false);
    EXPECT_FALSE(Save().boss01Dead);
    EXPECT_FALSE(Save().alarmTriggered);
    EXPECT_TRUE(Find("Places/Boss01").ActiveInHierarchy());
    QuitToMenu();
    EXPECT_TRUE(Save().boss01Dead);
}

TEST_F(Floors, ADoorOutEndsInTheMenuWithTheBestTimeAndTheCoinsWon) {
    Start("Menu", false, Finished);
    PlayerController::SetDebugInvulnerable(true);  // the engine's own: it goes with it
    SaveSystem::Save();
    const SaveData story = Save();
    const RunFigures run = world->w.engine.GetSystem<RunRecord>().Run();
    Replay(1, false);
    // Won during the replay, so these coins must outlive it while the rest of the save goes back.
    SaveSystem::LocalData().AddCoins(3);  // a cop's coin
    SaveSystem::Save();
    Seconds(1.0);
    // Up the stairs to the computers room: the story would go there, a replay goes back.
    FindWithTag("Player")->transform().SetPosition({0, 15.2f});
    // The upward speed is given anew each frame until the scene changes; the limit of 300 frames
    // ends the walk if the door never answers.
    for (int f = 0; f < 300 && Scenes::ActiveName() == "BankEntry_PC"; ++f) {
        if (GameObject* player = FindWithTag("Player"))
            player->GetComponent<Rigidbody2D>()->SetVelocity({0, 4});
        Step();
    }
    ASSERT_EQ(Scenes::ActiveName(), "Menu");
    const RunRecord& record = world->w.engine.GetSystem<RunRecord>();
    ASSERT_TRUE(record.BestTime(1));
    // The floor ran for the full second waited above before the player was moved, so a shorter
    // time would mean a wrong clock.
    EXPECT_GT(*record.BestTime(1), 1.0);
    EXPECT_EQ(record.Run(), run) << "a replay is not the story's run";
    // The story with only the coins added: 40 + 3 = 43.
    SaveData expected = story;
    expected.numberOfCoins += 3;
    EXPECT_EQ(Save(), expected);
    EXPECT_EQ(OnDisk(), expected);
    // The page shows the new best.
    OpenPage();
    EXPECT_EQ(Get<Text>("Canvas/FloorsPage/Box/BankEntry/Best").text,
              FormatRunTime(*record.BestTime(1)));
}

TEST_F(Floors, ADeathPlaysTheFloorAgainAndTheReplayGoesOn) {
    Start("Menu", true, Finished);
    Replay(3, true);
    FindObjectOfType<PlayerController>()->ApplyDamage(100);
    Seconds(2.0);
    EXPECT_EQ(Scenes::ActiveName(), "DeathRow_Mobile");
    EXPECT_TRUE(world->w.engine.GetSystem<FloorReplay>().Running());
    // The floor's own number, not the story's 10, which comes back only when the replay is quit.
    EXPECT_EQ(Save().dereDeviScene, 3);
    QuitToMenu();
    EXPECT_EQ(Save().dereDeviScene, 10);
}

}  // namespace
}  // namespace vb::test
