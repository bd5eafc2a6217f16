#pragma once
// The game clock. Frame time is scaled by the time scale (1 while playing,
// 0 while paused); game time is the sum of scaled frame times and real time
// the sum of unscaled ones. Inside OnPhysicsStep, DeltaTime() is the fixed
// step. The facade reads the running engine's clock.
#include <cstdint>

namespace vb {

struct Clock {
    double timeScale = 1.0;
    double unscaledDelta = 0.0;
    double delta = 0.0;
    double gameTime = 0.0;
    double realTime = 0.0;
    double fixedStep = 0.02;
    double physicsAccumulator = 0.0;
    bool inPhysicsStep = false;
    std::uint64_t frame = 0;
    // A long hitch (a breakpoint, a slow load) is not replayed as one giant step.
    double maxDelta = 1.0 / 3.0;

    void Advance(double unscaledSeconds);
    // How far the game clock has run into the next physics step, 0 to 1: drawing shows what
    // the steps move that far between their last two states.
    double StepFraction() const {
        if (fixedStep <= 0.0) return 1.0;
        const double f = physicsAccumulator / fixedStep;
        return f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f;
    }
};

class Time {
public:
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();
    static float RealTime();
    static float FixedStep();
    static void SetFixedStep(float seconds);
    static std::uint64_t FrameCount();
};

}  // namespace vb
