/*
 * Loads the final vault with the save at different stages and checks what the level script makes
 * of each: the boss's entrance, the fight, the alarm once he is dead, and the way out. The tests
 * share one pattern: enter, step frames or seconds, then read the save, the time scale, the
 * animators and the count of sounds. Progress lives in the save and outlasts a scene load, so a
 * reload stands for a second visit.
 */
#include <gtest/gtest.h>

#include "boss/BossVault.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "services/SaveSystem.hpp"
#include "session/GameController.hpp"
#include "world/levels/Lv6.hpp"

namespace vb::test {
namespace {

// The accessors look their object up at each call and keep nothing, so they still hold after a
// test reloads the scene.
class FinalVault : public BossVault {
  protected:
    Lv6& Script() { return *At("LevelScript").GetComponent<Lv6>(); }
    GameObject& Hud() { return At("Canvas/HUD"); }
    GameObject& Cutscene() { return At("Places/CutsceneBoss01"); }
    Animator& LifeBar() { return *At("BossCanvas/LifeBarBoss01").GetComponent<Animator>(); }
    Animator& AlarmScreen() { return *At("AlarmScreen").GetComponent<Animator>(); }
};

TEST_F(FinalVault, TheFirstArrivalPlaysTheEntranceWithTheClockStoppedThenTheBossComesIn) {
    int saves = 0;
    // The bool adds 0 or 1, so this counts only saves made with the entrance already marked as
    // seen.
    SaveSystem::SetSaveListener([&](const SaveData& d) { saves += d.cutBoss01Passed; });
    Enter(false);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(BossObject().ActiveSelf());
    EXPECT_TRUE(Cutscene().ActiveSelf());
    EXPECT_FALSE(GameController::Instance()->CanPause());
    EXPECT_TRUE(GameController::Instance()->RunningCutscene());
    EXPECT_TRUE(Hud().ActiveSelf());
    Seconds(0.15);  // real time: the clock stands still
    EXPECT_FALSE(Hud().ActiveSelf());
    EXPECT_FALSE(LifeBar().GetBool("Appearing"));
    // At most 479 steps, just under eight seconds at 60 frames a second: a cutscene that never
    // ends fails the assertion below and does not hang the suite.
    int frames = 0;
    while (!Save().cutBoss01Passed && ++frames < 60 * 8) Step();
    ASSERT_TRUE(Save().cutBoss01Passed);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(BossObject().ActiveSelf());
    EXPECT_TRUE(LifeBar().GetBool("Appearing"));
    EXPECT_FALSE(Cutscene().ActiveSelf());
    EXPECT_TRUE(Hud().ActiveSelf());
    EXPECT_TRUE(GameController::Instance()->CanPause());
    EXPECT_FALSE(GameController::Instance()->RunningCutscene());
    EXPECT_GE(SoundsPlayed(Fx::BossLanding, "Places/CutsceneBoss01/BossFigure"), 1)
        << "the landing is heard";

    // Back during the fight: no cutscene, the boss as the floor has it, the bar at once.
    world.w.engine.LoadSceneNow("FinalVault_PC");
    Step();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Cutscene().ActiveSelf());
    EXPECT_TRUE(BossObject().ActiveSelf());
    EXPECT_TRUE(LifeBar().GetBool("Appearing"));
    EXPECT_TRUE(GameController::Instance()->CanPause());
    Seconds(0.5);
    EXPECT_TRUE(Hud().ActiveSelf());
    // The flag stays set from the first visit, so another save would have raised the count: the
    // return wrote none.
    EXPECT_EQ(saves, 1);
    // The listener holds a reference to the local count and must go before that does.
    SaveSystem::SetSaveListener({});
}

TEST_F(FinalVault, AfterTheBossTheAlarmRingsOnceAVisitAndTheMusicStopsAFewTenthsLater) {
    Enter(true, true);
    // Music is started by hand, or its silence later would prove nothing.
    world.Audio().PlayBackgroundMusic(1);
    EXPECT_FALSE(BossObject().ActiveSelf());
    EXPECT_FALSE(At("Places/WallLimitPlayer").ActiveSelf()) << "the way out is open";
    Step();
    EXPECT_EQ(SoundsPlayed(Fx::Alarm, "LevelScript"), 1);
    EXPECT_TRUE(world.Audio()._isPlayingMusic);
    EXPECT_FALSE(AlarmScreen().GetBool("TriggerAlarm"));
    // Paused, the wait stands still.
    Time::SetTimeScale(0.0f);
    // A full second, well past the 0.35 that suffices below: a wait running on real time would be
    // over by now.
    Seconds(1.0);
    EXPECT_TRUE(world.Audio()._isPlayingMusic);
    EXPECT_FALSE(AlarmScreen().GetBool("TriggerAlarm"));
    Time::SetTimeScale(1.0f);
    Seconds(0.35);
    EXPECT_FALSE(world.Audio()._isPlayingMusic);
    EXPECT_TRUE(AlarmScreen().GetBool("TriggerAlarm"));
    // The red washes the floor and walls, under the player: he stays plain to see.
    const SpriteRenderer& wash = *AlarmScreen().GetComponent<SpriteRenderer>();
    const SpriteRenderer& player = *FindWithTag("Player")->GetComponent<SpriteRenderer>();
    EXPECT_LT(SortingLayers::IndexOf(wash.sortingLayer), SortingLayers::IndexOf(player.sortingLayer));
    Seconds(0.3);
    EXPECT_GT(wash.color.a, 0.2f) << "at the red of its pulse";
    Seconds(3.0);
    EXPECT_EQ(SoundsPlayed(Fx::Alarm, "LevelScript"), 1);
    EXPECT_FALSE(LifeBar().GetBool("Appearing"));
    // A new visit rings it again.
    world.w.engine.LoadSceneNow("FinalVault_PC");
    Step(2);
    // The count runs on across the reload, so 2 means one ring for each visit.
    EXPECT_EQ(SoundsPlayed(Fx::Alarm, "LevelScript"), 2);
    EXPECT_FALSE(BossObject().ActiveSelf());
}

TEST_F(FinalVault, TheWayOutStaysShutWhileTheBossLivesAndLeadsToTheClosingStoryAfter) {
    Enter();
    player->SetIsVulnerable(false);
    // Both walks are the same, so only the boss's death can explain their different ends. The loop
    // stops once the scene changes, and W is released so that it does not carry into the next
    // part.
    const auto walkUp = [&] {
        PlacePlayer({0.0f, 11.5f});
        world.w.input().SetKey(Key::W, true);
        for (int i = 0; i < 90 && Scenes::ActiveName() == "FinalVault_PC"; ++i) Step();
        world.w.input().SetKey(Key::W, false);
    };
    walkUp();
    EXPECT_EQ(Scenes::ActiveName(), "FinalVault_PC");
    EXPECT_LT(player->transform().Position().y, 12.9f) << "the barrier holds";
    Shoot(Boss().BossLife());
    // Time for the death to reach the save, which the second walk depends on.
    Seconds(5.0);
    ASSERT_TRUE(Save().boss01Dead);
    walkUp();
    EXPECT_EQ(Scenes::ActiveName(), "CutsceneFinal");
}

}  // namespace
}  // namespace vb::test
