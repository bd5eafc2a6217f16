/*
 * Plays the real gold vault scene and checks what the player would see, hear and have saved. The
 * fixture seeds a save, loads the scene and records later saves; the tests then act through the
 * level object, the keys or the player's position, step the world, and read object flags, animator
 * states, sound counts and the time scale. Effects are read after stepping, so the lengths of the
 * waits matter. The last part keeps one world through a whole run of the four arenas, so progress
 * passes from scene to scene in the same save.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ServicesWorld.hpp"
#include "platform/render/SpriteFlash.hpp"
#include "player/HitFeedback.hpp"
#include "enemies/GroundEnemy.hpp"
#include "platform/SceneFile.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/timeline/TimelineDirector.hpp"
#include "session/GameController.hpp"
#include "world/arenas/ArenasPlateController.hpp"
#include "world/levels/Lv5.hpp"
#include "world/loot/PileOfGoldLifeController.hpp"

namespace vb::test {
namespace {

// Pointers to members, indexed by arena number less one: for arena 3, save.*kCompleted[2] is
// arena3Completed.
constexpr bool SaveData::*kCompleted[] = {&SaveData::arena1Completed, &SaveData::arena2Completed,
                                          &SaveData::arena3Completed, &SaveData::arena4Completed};
const std::string kBox = "Places/ArenasCanvas/ArenasPanel/Box";
const std::string kPanel = "Places/ArenasCanvas/ArenasPanel";
const std::string kCutscene = "Places/CutsceneFinalVault";

// The real gold vault, opened with the arenas the save says are cleared.
class GoldVault : public ::testing::Test {
  protected:
    // The listener captures this and is held outside the fixture. Members die in reverse order,
    // saves before world, so a save made while the world comes down would write to a dead vector
    // if the listener were still set.
    ~GoldVault() override { SaveSystem::SetSaveListener({}); }

    // Starts a visit from scratch, and may be called several times in a test. Whatever was taken
    // from the scene before, lv5 included, dangles after the call and must be looked up again.
    void Open(const std::set<int>& cleared, bool mobile = false,
              const std::function<void(SaveData&)>& more = {}) {
        // Assigning make_unique alone would build the new world before the old one was destroyed,
        // so the old one goes first.
        world.reset();  // one world at a time, as the game has
        world = std::make_unique<ServicesWorld>("gold-vault", mobile);
        // Counts start again with each visit, so saves.size() says how many saves this visit made.
        saves.clear();
        // Come down from the money vault, as a player does.
        world->Save().lastChackPointPos = {0.0f, 15.5f};
        // Writes false as well as true, so each of the four flags is set by the argument and not
        // left to a default.
        for (int arena = 1; arena <= 4; ++arena)
            world->Save().*kCompleted[arena - 1] = cleared.count(arena) > 0;
        // Runs after the arena flags, so it can override them, and before the load, so the scene
        // starts with its values.
        if (more) more(world->Save());
        // Set before the load so that a save made as the scene starts is counted. Each entry is a
        // copy, which lets a test look at what was saved at one moment though the live save has
        // since moved on.
        SaveSystem::SetSaveListener([this](const SaveData& d) { saves.push_back(d); });
        world->w.engine.LoadSceneNow(mobile ? "GoldVault_Mobile" : "GoldVault_PC");
        world->w.Step(2);
        lv5 = FindObjectOfType<Lv5>();
        // ASSERT_NE returns from the function it stands in, so Open has to return void.
        ASSERT_NE(lv5, nullptr);
    }
    // Throws instead of returning null, so a path that has changed in the scene fails the test
    // with its name in the message.
    GameObject& Find(const std::string& path) {
        GameObject* o = world->w.engine.ActiveScene().FindPath(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // Reads the object's own flag, so the slots inside the box can be checked before the panel
    // around them is opened.
    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }
    // A running count. Where earlier sounds could be in it, a test takes the count first and
    // compares the difference.
    int Played(Fx effect) { return test::SoundsPlayed(world->w.engine, effect); }
    GameObject& Player() { return *FindWithTag("Player"); }
    // Sets the player on the plate's centre or four units above it, without walking; the steps
    // after it let the plate notice the change.
    void StandOnPlate(bool on) {
        const Vec2 plate = Find("Places/ArenasPlate").transform().Position();
        Player().transform().SetPosition(on ? plate : plate + Vec2{0.0f, 4.0f});
        world->w.Step(3);
    }
    // The step between press and release gives a frame in which the key is down. The step after
    // the release lets the next call count as a new press and not as a key still held.
    void PressE() {
        world->w.Press(Key::E);
        world->w.Step();
        world->w.Release(Key::E);
        world->w.Step();
    }
    Animator& Button() { return *Find(kBox + "/FinalVaultButton").GetComponent<Animator>(); }
    GameController& Level() { return *GameController::Instance(); }

    std::unique_ptr<ServicesWorld> world;
    std::vector<SaveData> saves;
    // Belongs to the loaded scene, not to the fixture.
    Lv5* lv5 = nullptr;
};

// What the vault shows for the arenas cleared, and whether the final vault's button answers.
TEST_F(GoldVault, ShowsEachClearedArenaAndOpensTheFinalVaultButtonOnlyForAllFour) {
    // {2, 4} shows that a slot follows its own arena and not the number cleared; {1, 2, 3} is one
    // short of opening the button.
    const std::vector<std::set<int>> cases = {{}, {1}, {2, 4}, {1, 2, 3}, {1, 2, 3, 4}};
    for (const std::set<int>& cleared : cases) {
        SCOPED_TRACE(testing::PrintToString(cleared));
        Open(cleared);
        const bool all = cleared.size() == 4;
        for (int arena = 1; arena <= 4; ++arena) {
            const bool done = cleared.count(arena) > 0;
            const std::string slot = kBox + "/Arena" + std::to_string(arena);
            EXPECT_EQ(Shown("Places/ArenaGridDoor" + std::to_string(arena)), done) << arena;
            EXPECT_EQ(Shown(slot + "/Cleared"), done) << arena;
            EXPECT_EQ(Shown(slot + "/NotCleared"), !done) << arena;
            EXPECT_EQ(Shown(slot + "/EnemiesAlive"), !done) << arena;
            EXPECT_EQ(Shown(slot + "/EnemiesDead"), done) << arena;
        }
        EXPECT_EQ(world->Save().arenasCompleted, all);
        // arenasCompleted was not set beforehand, so with all four cleared the vault itself must
        // mark it and save once. With fewer there is nothing to save.
        EXPECT_EQ(saves.size(), all ? 1u : 0u) << "marked, and saved, on the first return";

        lv5->ArenasPanelButton();
        world->w.Step();
        EXPECT_EQ(Button().IsInState("Button_Open"), all);
        const int chords = Played(Fx::FinalVaultButton);
        lv5->FinalVaultButton();
        // Covers the pause between the press and the panel closing, and the start of the cutscene
        // after it.
        world->w.StepSeconds(0.6);
        EXPECT_EQ(Played(Fx::FinalVaultButton), chords + (all ? 1 : 0));
        EXPECT_EQ(world->Save().finalVaultButtonActivated, all);
        EXPECT_EQ(Shown(kPanel), !all) << "only a working button closes the panel";
        EXPECT_EQ(Shown(kCutscene), all);
        if (!all) {
            EXPECT_TRUE(Button().IsInState("Locked")) << "no press shows";
        }
    }
}

TEST_F(GoldVault, TheArenasMarkedClearedOnAnEarlierReturnAreNotSavedAgain) {
    Open({1, 2, 3, 4}, false, [](SaveData& s) { s.arenasCompleted = true; });
    EXPECT_TRUE(saves.empty());
}

TEST_F(GoldVault, ThePanelStopsTheClockUntilItsCloseButtonWhichClicks) {
    Open({1});
    lv5->ArenasPanelButton();
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_TRUE(lv5->OpenArenasPanel());
    EXPECT_FALSE(Level().CanPause());
    // Sets the clock going behind the panel's back. One step later it must be stopped again, so
    // stopping it once on opening would not be enough.
    Time::SetTimeScale(1.0f);
    world->w.Step();
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "held still while the panel is open";
    const int clicks = Played(Fx::Click);
    lv5->XArenasPanelButton();
    world->w.Step();
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_FALSE(lv5->OpenArenasPanel());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Level().CanPause());
    EXPECT_EQ(Played(Fx::Click), clicks + 1);
}

TEST_F(GoldVault, OnThePlateThePCsEKeyOpensAndClosesThePanelQuietly) {
    Open({1, 2, 3, 4}, false, [](SaveData& s) { s.arenasCompleted = true; });
    PressE();
    EXPECT_FALSE(Shown(kPanel)) << "E does nothing off the plate";
    StandOnPlate(true);
    EXPECT_TRUE(Shown("Places/ArenasCanvas/ArenasPanelButton"));
    EXPECT_TRUE(Shown("Places/ArenasPlate/BalloonE"));
    // Taken before the panel opens, so the comparison below covers opening with E as well as
    // closing.
    const int clicks = Played(Fx::Click);
    PressE();
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Level().CanPause());
    EXPECT_TRUE(Button().IsInState("Button_Open"));
    PressE();
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Level().CanPause());
    EXPECT_EQ(Played(Fx::Click), clicks) << "closing with E makes no click";
    StandOnPlate(false);
    EXPECT_FALSE(Shown("Places/ArenasCanvas/ArenasPanelButton"));
    EXPECT_FALSE(Shown("Places/ArenasPlate/BalloonE"));
}

// E on the plate while something else holds the game still (the pause panel,
// the final vault's cutscene) neither opens the panel nor lets the game run.
TEST_F(GoldVault, ThePlateTakesNoEWhileThePauseOrTheFinalVaultsCutsceneHoldsTheGame) {
    for (const bool cutscene : {false, true}) {
        SCOPED_TRACE(cutscene ? "during the cutscene" : "behind the pause panel");
        Open({1, 2, 3, 4}, false, [](SaveData& s) { s.arenasCompleted = true; });
        StandOnPlate(true);
        if (cutscene) {
            lv5->ArenasPanelButton();
            lv5->FinalVaultButton();
            world->w.StepSeconds(0.6);
            ASSERT_TRUE(Level().RunningCutscene());
        } else {
            world->w.Press(Key::Escape);
            world->w.Step();
            world->w.Release(Key::Escape);
            world->w.Step();
            ASSERT_TRUE(Level().isOpenPaused);
        }
        const Vec2 before = Player().transform().Position();
        // Two presses, because the first could open a panel and the second, by closing it, set the
        // clock running.
        PressE();
        PressE();
        // In a running game a second of D would carry the player well past the 0.01 allowed below.
        world->w.input().SetKey(Key::D, true);
        world->w.StepSeconds(1.0);
        world->w.input().SetKey(Key::D, false);
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        EXPECT_FALSE(Shown(kPanel));
        EXPECT_LT((Player().transform().Position() - before).Length(), 0.01f)
            << "the player walked while the game was held";
        EXPECT_EQ(Level().isOpenPaused, !cutscene);
    }
}

// The final vault's cutscene takes the plate's button off the screen while it
// plays; a player still on the plate gets it back when it ends.
TEST_F(GoldVault, AfterTheFinalVaultsCutsceneThePlatesButtonIsBackForAPlayerStillOnIt) {
    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "PC");
        Open({1, 2, 3, 4}, mobile, [](SaveData& s) { s.arenasCompleted = true; });
        StandOnPlate(true);
        lv5->ArenasPanelButton();
        lv5->FinalVaultButton();
        world->w.StepSeconds(0.6);
        ASSERT_TRUE(Level().RunningCutscene());
        auto& director = *Find(kCutscene).GetComponent<TimelineDirector>();
        // The timeline plays on while the time scale is zero, so stepping its length is enough to
        // end it.
        world->w.StepSeconds(director.Length() + 0.2);
        ASSERT_FALSE(Level().RunningCutscene());
        world->w.Step(2);
        EXPECT_TRUE(Shown("Places/ArenasCanvas/ArenasPanelButton"));
        EXPECT_EQ(Shown("Places/ArenasPlate/BalloonE"), !mobile);
    }
}

TEST_F(GoldVault, OnMobileThePlateShowsOnlyTheButtonAndEDoesNothing) {
    Open({}, true);
    StandOnPlate(true);
    EXPECT_TRUE(Shown("Places/ArenasCanvas/ArenasPanelButton"));
    EXPECT_FALSE(Shown("Places/ArenasPlate/BalloonE"));
    PressE();
    EXPECT_FALSE(Shown(kPanel));
}

// Follows one press in order: the button goes down with the panel still up, the panel closes, the
// cutscene runs with the clock stopped, and its end gives back the HUD, the clock and the pause.
TEST_F(GoldVault, TheFinalVaultButtonPlaysTheCutsceneOnceAndTheDoorStaysOpen) {
    Open({1, 2, 3, 4}, false, [](SaveData& s) { s.arenasCompleted = true; });
    lv5->ArenasPanelButton();
    lv5->FinalVaultButton();
    world->w.Step();
    EXPECT_TRUE(Button().IsInState("Pressed"));
    EXPECT_TRUE(Shown(kPanel)) << "the press shows before the panel goes";
    world->w.StepSeconds(0.45);
    EXPECT_FALSE(Shown(kPanel));
    ASSERT_FALSE(saves.empty());
    // The press is saved before the cutscene is marked as passed. A game closed in between leaves
    // just this pair of flags, which the next test but one of the visits starts from.
    EXPECT_TRUE(saves.back().finalVaultButtonActivated);
    EXPECT_FALSE(saves.back().cutFinalVaultPassed);
    auto& director = *Find(kCutscene).GetComponent<TimelineDirector>();
    EXPECT_TRUE(director.IsPlaying());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Level().CanPause());
    world->w.StepSeconds(0.15);
    EXPECT_FALSE(Shown("Canvas/HUD"));

    // The cutscene was already playing 0.15 seconds ago, so one more full length takes it past its
    // end.
    world->w.StepSeconds(director.Length());
    EXPECT_TRUE(saves.back().cutFinalVaultPassed);
    EXPECT_FALSE(Shown(kCutscene));
    EXPECT_FALSE(Shown(kCutscene + "/Light"));
    EXPECT_TRUE(Shown("Canvas/HUD"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Level().CanPause());
    Animator& door = *Find("Doors/DoorFinalVault").GetComponent<Animator>();
    EXPECT_TRUE(door.GetBool("isOpen"));

    // Pressed again: the chord, the pause back, and no second cutscene.
    const std::size_t saved = saves.size();
    lv5->ArenasPanelButton();
    lv5->FinalVaultButton();
    world->w.StepSeconds(0.6);
    EXPECT_FALSE(Shown(kCutscene));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Level().CanPause());
    // The one extra save shows that the second press still saves, though no cutscene follows.
    EXPECT_EQ(saves.size(), saved + 1);

    // The next visit shows the door open from the start.
    Open({1, 2, 3, 4}, false, [](SaveData& s) {
        s.arenasCompleted = s.finalVaultButtonActivated = s.cutFinalVaultPassed = true;
    });
    world->w.StepSeconds(1.5);
    EXPECT_TRUE(Find("Doors/DoorFinalVault").GetComponent<Animator>()->IsInState("Open"));
}

// The button is marked as pressed but the cutscene as not passed. The two steps inside Open are
// all the time the scene gets to put that right.
TEST_F(GoldVault, ACutsceneLeftUnfinishedEndsOnTheNextVisitsFirstFrame) {
    Open({1, 2, 3, 4}, false,
         [](SaveData& s) { s.arenasCompleted = s.finalVaultButtonActivated = true; });
    EXPECT_TRUE(world->Save().cutFinalVaultPassed);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(kCutscene));
}

TEST_F(GoldVault, TheEndOfDemoPanelClosesAndItsLinkOpensOnlyThroughTheLinkOpener) {
    Open({});
    // No code of the game shows it; whatever does stops the clock in its name.
    GameObject& panel = Find("Places/ArenasCanvas/EndDemoPanel");
    InteractionArea::ShowPanel(panel, Lv5::kEndDemoStop, true);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    lv5->XEndDemoPanelButton();
    EXPECT_FALSE(Shown("Places/ArenasCanvas/EndDemoPanel"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    lv5->OpenURL("https://example.com/vaultbreak");
    lv5->OpenURL("file:///etc/passwd");
    // Comparing the whole list checks both calls: the web link came through and the file link did
    // not.
    EXPECT_EQ(world->w.backend.OpenedLinks(),
              std::vector<std::string>{"https://example.com/vaultbreak"});
}

TEST_F(GoldVault, APileOfGoldTakesRoundsThenCrumblesOnceAndStopsBlocking) {
    Open({});
    GameObject& pile = Find("Places/PileOfGold1");
    auto& gold = *pile.GetComponent<PileOfGoldLifeController>();
    const int life = gold.life;
    EXPECT_FALSE(gold.lifeObject->ActiveSelf());
    EXPECT_EQ(gold._goldLife->lifeBar->maxValue, static_cast<float>(life));
    GameObject& round =
        Instantiate(TemplateRef{"Ak47Bullet1"}, pile.transform().Position() - Vec2{1.5f, 0.0f});
    round.SetActive(true);
    // Time for the round to cross the 1.5 units to the pile and take one life.
    world->w.Step(15);
    EXPECT_EQ(gold.life, life - 1);
    EXPECT_TRUE(gold.lifeObject->ActiveSelf());
    EXPECT_EQ(gold._goldLife->lifeBar->Value(), static_cast<float>(life - 1));
    EXPECT_EQ(Played(Fx::SafeHit), 0) << "a pile makes no clang of its own";
    EXPECT_EQ(Played(Fx::HitCounted), 1) << "but the hit is heard";
    ASSERT_NE(pile.GetComponent<SpriteFlash>(), nullptr);
    EXPECT_EQ(pile.GetComponent<SpriteFlash>()->Tint(), HitFeedback::kHitTint);

    // The round left life - 1, so this is four more than needed: from 10, a pile at 9 takes 13.
    // Breaking must not depend on landing exactly on zero.
    gold.ApplyDamage(life + 3);
    world->w.StepSeconds(1.0);
    EXPECT_EQ(Played(Fx::PileOfGoldBreaks), 1) << "one crash however long it lies broken";
    EXPECT_TRUE(gold.pileOfGold->GetBool("IsDeath"));
    EXPECT_FALSE(gold.lifeObject->ActiveSelf());
    EXPECT_FALSE(gold.polygonCollider->Enabled());
    EXPECT_EQ(gold.spritePileOfGold->sortingLayer, "Below");
    EXPECT_EQ(gold.spritePileOfGold->sortingOrder, 1);
    EXPECT_TRUE(
        Physics2D::OverlapPointAll(pile.transform().Position(), Physics2D::kAllLayers).empty())
        << "the broken pile blocks nothing";

    // The references pile and gold died with the old scene, so the pile is found again.
    Open({});
    EXPECT_GT(Find("Places/PileOfGold1").GetComponent<PileOfGoldLifeController>()->life, 0)
        << "whole again on the next visit";
}

}  // namespace
}  // namespace vb::test

namespace vb::test {
namespace {

// The way a player goes: from the gold vault through each arena in turn and
// back, then the panel's button and the round door into the final vault.
class ArenaRun {
  public:
    ArenaRun() {
        world.Save().getBlueCard = world.Save().openAutomaticDoor = true;
        world.Save().lastChackPointPos = {0.0f, 15.5f};
        world.manager->LoadingManager()->_screenTransitionAnim->SetController("ScreenTransition");
        world.w.engine.LoadSceneNow("GoldVault_PC");
        world.w.Step(2);
    }
    GameObject& Find(const std::string& path) {
        GameObject* o = world.w.engine.ActiveScene().FindPath(path);
        if (!o) throw std::runtime_error("no " + path + " in " + Scenes::ActiveName());
        return *o;
    }
    // Puts the player against the door, on the floor's side, and waits out the transition.
    void GoThrough(const std::string& door) {
        const Vec2 at = Find(door).transform().Position();
        // Doors more than 10 units from the middle are taken to be on a side wall, the rest to
        // have the floor above them. For a door at x = 14 the side is -1, so the player backs off
        // to 11 and then stands at 13.4.
        const Vec2 side =
            std::abs(at.x) > 10.0f ? Vec2{at.x > 0 ? -1.0f : 1.0f, 0.0f} : Vec2{0.0f, 1.0f};
        // Back off first: a player still touching the door from a try before starts no contact.
        FindWithTag("Player")->transform().SetPosition(at + side * 3.0f);
        world.w.Step(2);
        FindWithTag("Player")->transform().SetPosition(at + side * 0.6f);
        world.w.Step(3);
        // Waited out whether or not the door opens; a shut door leaves the scene name as it was,
        // which is what the callers check.
        world.w.StepSeconds(GameManager::Instance()->LoadingManager()->DelayLevelTrasition() + 0.3);
        world.w.Step(2);
    }
    void KillEveryEnemy() {
        for (GroundEnemy* enemy : FindObjectsOfType<GroundEnemy>()) enemy->ApplyDamage(1000);
        world.w.Step(2);
    }

    ServicesWorld world{"arena-run"};
};

TEST(ArenaRunThrough, EachArenaInTurnThenTheFinalVault) {
    ArenaRun run;
    for (int arena = 1; arena <= 4; ++arena) {
        SCOPED_TRACE("arena " + std::to_string(arena));
        const std::string number = std::to_string(arena);
        run.GoThrough("Doors/DoorArena" + number);
        ASSERT_EQ(Scenes::ActiveName(), "Arena_0" + number + "_PC");
        EXPECT_TRUE(run.Find("ArenaGridDoor").ActiveSelf());
        // A try that must fail. It leaves the player against the door, where the later try begins.
        run.GoThrough("Doors/Door1Arena_0" + number);
        EXPECT_EQ(Scenes::ActiveName(), "Arena_0" + number + "_PC") << "shut while enemies stand";

        run.KillEveryEnemy();
        EXPECT_TRUE(run.Find("Places/CutArena" + number + "GridDoor1").ActiveSelf());
        run.world.w.StepSeconds(3.0);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(run.Find("ArenaGridDoor").ActiveSelf());
        run.GoThrough("Doors/Door1Arena_0" + number);
        ASSERT_EQ(Scenes::ActiveName(), "GoldVault_PC");
        // The two grid doors read opposite ways: the arena's own is active until the arena is
        // cleared, the vault's becomes active once it is.
        EXPECT_TRUE(run.Find("Places/ArenaGridDoor" + number).ActiveSelf());
    }
    EXPECT_TRUE(run.world.Save().arenasCompleted) << "marked on the return from the fourth";
    run.GoThrough("Doors/DoorArena2");  // a cleared arena lets the player straight back out
    ASSERT_EQ(Scenes::ActiveName(), "Arena_02_PC");
    EXPECT_FALSE(run.Find("Enemies").ActiveSelf());
    run.GoThrough("Doors/Door1Arena_02");
    ASSERT_EQ(Scenes::ActiveName(), "GoldVault_PC");

    run.GoThrough("Doors/DoorFinalVault");
    EXPECT_EQ(Scenes::ActiveName(), "GoldVault_PC") << "shut until its cutscene has played";
    // Looked up only now, since each trip to an arena replaced the vault scene and its objects.
    Lv5& lv5 = *FindObjectOfType<Lv5>();
    lv5.ArenasPanelButton();
    lv5.FinalVaultButton();
    run.world.w.StepSeconds(5.0);
    EXPECT_TRUE(run.world.Save().cutFinalVaultPassed);
    run.GoThrough("Doors/DoorFinalVault");
    EXPECT_EQ(Scenes::ActiveName(), "FinalVault_PC");
}

}  // namespace
}  // namespace vb::test
