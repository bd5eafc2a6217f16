/*
 * Checks the life of particles from emission to fading, by stepping a world without drawing and
 * counting what the emitter holds. The tests share one emitter setting of 30 particles a second
 * living 0.5 s each, and their waiting times are chosen against those two numbers.
 */
#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "platform/render/ParticleEmitter.hpp"

namespace vb::test {
namespace {

class Particles : public ::testing::Test {
  protected:
    // The object is inactive while the component is added and filled in, so the emitter wakes only
    // at the last SetActive and then sees the final playOnAwake.
    ParticleEmitter& Make(bool playOnAwake = false) {
        GameObject& o = w.Make("Sparks");
        o.SetActive(false);
        auto& e = o.AddComponent<ParticleEmitter>();
        e.playOnAwake = playOnAwake;
        e.rateOverTime = 30;
        e.startLifetime = 0.5f;
        o.SetActive(true);
        return e;
    }
    TestWorld w;
};

TEST_F(Particles, PlayEmitsAtItsRateAndStopLetsTheLastOnesFade) {
    ParticleEmitter& e = Make();
    w.Step(10);
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_TRUE(e.Particles().empty());
    e.Play();
    w.StepSeconds(0.4);
    EXPECT_TRUE(e.IsPlaying());
    // 0.4 s at 30 a second is 12, and none has reached its 0.5 s yet. One more or less depends on
    // how the frames fall.
    EXPECT_NEAR(static_cast<double>(e.Particles().size()), 12.0, 1.0);
    e.Stop();
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_TRUE(e.IsAlive());
    // Now 0.6 s after Play: particles born before 0.1 s are gone, later ones remain. The last,
    // born at about 0.4 s, ends near 0.9 s, before the next check at 1.0 s.
    w.StepSeconds(0.2);
    EXPECT_FALSE(e.Particles().empty()) << "the ones out there live on";
    w.StepSeconds(0.4);
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_FALSE(e.IsAlive());
}

TEST_F(Particles, PausedGameOrZeroSpeedFreezesThem) {
    ParticleEmitter& e = Make(true);
    EXPECT_TRUE(e.IsPlaying()) << "plays on awake";
    w.StepSeconds(0.2);
    const std::size_t before = e.Particles().size();
    const Vec2 first = e.Particles().front().position;
    Time::SetTimeScale(0);
    // A whole second is twice a particle's life, so the count could not hold by chance if time
    // still ran for them.
    w.StepSeconds(1.0);
    EXPECT_EQ(e.Particles().size(), before);
    EXPECT_EQ(e.Particles().front().position, first);
    // Set back before the emitter's own speed is tried, so that the second freeze is due to
    // simulationSpeed alone.
    Time::SetTimeScale(1);
    e.simulationSpeed = 0;
    w.StepSeconds(1.0);
    EXPECT_EQ(e.Particles().size(), before);
    e.simulationSpeed = 2;
    w.StepSeconds(0.3);  // 0.6 s of its own time: every first particle is gone
    EXPECT_NE(e.Particles().front().position, first);
}

TEST_F(Particles, AOneShotStopsAfterItsDurationAndSwitchingOffClearsIt) {
    ParticleEmitter& e = Make();
    e.looping = false;
    e.duration = 0.25f;
    e.burst = 5;
    e.Play();
    // The burst comes out inside Play itself, with no frame in between.
    EXPECT_EQ(e.Particles().size(), 5u);
    w.StepSeconds(0.3);
    EXPECT_FALSE(e.IsPlaying());
    e.Play();
    // Unlike Stop, switching the object off removes the living particles at once.
    e.gameObject().SetActive(false);
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_TRUE(e.Particles().empty());
}

}  // namespace
}  // namespace vb::test
