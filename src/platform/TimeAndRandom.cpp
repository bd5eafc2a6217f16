/*
 * Moves the game clock forward and answers time and random queries. The Time functions read and
 * set the running engine's clock, the same one Advance moves, while Random draws from the engine's
 * generator and still works when there is no engine.
 */
#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/Random.hpp"
#include "platform/Time.hpp"

namespace vb {

void Clock::Advance(double unscaledSeconds) {
    // Negative time counts as 0 and a hitch is cut to maxDelta: 2 s at time scale 0.5 adds 1/3 to
    // realTime and 1/6 to gameTime.
    unscaledDelta = std::clamp(unscaledSeconds, 0.0, maxDelta);
    delta = unscaledDelta * timeScale;
    gameTime += delta;
    realTime += unscaledDelta;
    ++frame;
}

namespace {
Clock& C() { return Engine::Current().clock(); }
}  // namespace

float Time::TimeScale() { return static_cast<float>(C().timeScale); }
void Time::SetTimeScale(float scale) { C().timeScale = std::max(0.0f, scale); }
float Time::DeltaTime() {
    const Clock& c = C();
    return static_cast<float>(c.inPhysicsStep ? c.fixedStep : c.delta);
}
float Time::UnscaledDeltaTime() { return static_cast<float>(C().unscaledDelta); }
float Time::GameTime() { return static_cast<float>(C().gameTime); }
float Time::RealTime() { return static_cast<float>(C().realTime); }
float Time::FixedStep() { return static_cast<float>(C().fixedStep); }
void Time::SetFixedStep(float seconds) { C().fixedStep = std::max(1e-4f, seconds); }
std::uint64_t Time::FrameCount() { return C().frame; }

std::mt19937_64& Random::Generator() {
    if (Engine* e = Engine::CurrentOrNull()) return e->random();
    // Default-seeded, so without an engine each run draws the same numbers until InitState is
    // called.
    static std::mt19937_64 fallback;
    return fallback;
}

void Random::InitState(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(Generator());
}

float Random::Range(float lo, float hi) {
    // 2^24 + 1 evenly spaced steps, both ends reachable.
    constexpr std::uint64_t kSteps = 1u << 24;
    const std::uint64_t step = std::uniform_int_distribution<std::uint64_t>(0, kSteps)(Generator());
    const float t = static_cast<float>(step) / static_cast<float>(kSteps);
    // hi is returned as it is, since lo + (hi - lo) can round to a slightly different value.
    return t >= 1.0f ? hi : lo + (hi - lo) * t;
}

}  // namespace vb
