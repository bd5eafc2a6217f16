/*
 * Runs the demo scene's cutscene and guard patrol in one world and checks where things end up. The
 * cutscene is played with the time scale at zero, then normal time is restored for the replay and
 * the patrol.
 */
#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "demo/DemoCutscene.hpp"
#include "platform/Time.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/behaviour/BehaviourTreeRunner.hpp"

namespace vb::test {
namespace {

TEST(DemoCutsceneAndPatrol, TheCutscenePlaysOnTheRealClockAndThePatrolWalksBetweenItsPosts) {
    TestWorld w;
    w.engine.LoadSceneNow("Demo");
    Scene& scene = w.engine.ActiveScene();
    GameObject* courier = scene.FindPath("Cutscene/Courier");
    GameObject* alarm = scene.FindPath("Cutscene/AlarmLight");
    GameObject* hatch = scene.FindPath("Cutscene/Hatch");
    GameObject* guard = scene.FindPath("Patrol Guard");
    ASSERT_TRUE(courier && alarm && hatch && guard);
    auto* cutscene = scene.FindPath("Cutscene")->GetComponent<DemoCutscene>();

    // The clock stopped, as cutscenes have it: the director plays on regardless.
    Time::SetTimeScale(0.0f);
    // The alarm light is still off after one second and on after three, though game time has not
    // moved.
    w.StepSeconds(1.0);
    EXPECT_FALSE(alarm->ActiveSelf());
    w.StepSeconds(2.0);
    EXPECT_TRUE(alarm->ActiveSelf());
    EXPECT_EQ(courier->transform().Position(), (Vec2{-5.4f, 0.9f}));
    EXPECT_EQ(cutscene->signals, 1);
    EXPECT_TRUE(hatch->GetComponent<Animator>()->GetBool("isOpen"));
    EXPECT_NE(hatch->GetComponent<AudioSource>()->Voice(), 0u);
    Time::SetTimeScale(1.0f);

    // Then it plays again by itself a little later.
    w.StepSeconds(3.5);
    EXPECT_EQ(cutscene->plays, 2);

    // Tracks the furthest points reached over 720 frames. The tight tolerance on both ends means
    // the guard must reach each post and not walk past it.
    float left = guard->transform().Position().x, right = left;
    for (int i = 0; i < 60 * 12; ++i) {
        w.Step();
        left = std::min(left, guard->transform().Position().x);
        right = std::max(right, guard->transform().Position().x);
    }
    EXPECT_NEAR(left, -7.4f, 1e-3f);
    EXPECT_NEAR(right, -3.0f, 1e-3f);
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

}  // namespace
}  // namespace vb::test
