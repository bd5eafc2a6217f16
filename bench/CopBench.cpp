// 1,000 cops chase one player over a large walled map: the whole engine
// frame on one thread (cop logic, animators, agents, physics, life bars),
// one frame of 1/60 s per iteration.
//
// The same run also measures the physics step and the agents (CrowdArena.hpp).
// Printed after each run: the frame against the 16.6 ms budget and the share
// of the frame spent outside physics and agents.
//
// Cop1000ChasingFrame times the chase itself, while the cops close in from
// 14 to 33 units away; Cop1000CrowdingFrame the same arena eight seconds
// on, when the first cops stand round the player and the rest push in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "CrowdArena.hpp"
#include "enemies/CopController.hpp"

namespace vb {
namespace {

constexpr int kCops = 1000;
constexpr float kNearest = 14.0f;  // cops start this far from the player or farther,
constexpr float kSpread = 33.0f;   // and this near: inside the chase radius
constexpr int kWarmFrames = 10;    // every cop has started and sighted the player
constexpr int kCrowdFrames = 480;  // eight seconds on, the first have arrived
constexpr int kTimedFrames = 150;

struct Arena : bench::CrowdArena {
    Arena() : CrowdArena("copbench") {
        MakePlayer();
        Scatter(kCops, kNearest, kSpread, [this](int, Vec2 cell) {
            CopController& cop =
                *Instantiate(TemplateRef{"Cop"}, cell).GetComponent<CopController>();
            cop.visionArea = kSpread + 1.0f;  // sighted on the first frame
            cops.push_back(&cop);
        });
    }
    int Chasing() const {
        int n = 0;
        for (const CopController* c : cops) n += c->randomMove ? 0 : 1;
        return n;
    }
    std::vector<CopController*> cops;
};

void TimeFrames(benchmark::State& state, int warm, const char* what) {
    Arena arena;
    const bench::CrowdTiming timing = bench::TimeCrowdFrames(state, arena, warm);
    state.counters["chasing"] = arena.Chasing();
    bench::PrintCrowdTiming(what, timing);
    std::printf("; %d of %d cops chasing, %d errors\n", arena.Chasing(), kCops,
                arena.engine.ErrorCount());
}

// Every cop running after the player, most of them round a wall or two.
void Cop1000ChasingFrame(benchmark::State& state) {
    TimeFrames(state, kWarmFrames, "Cop1000ChasingFrame");
}
// Later on: the first cops stand round the player and the rest push in behind.
void Cop1000CrowdingFrame(benchmark::State& state) {
    TimeFrames(state, kCrowdFrames, "Cop1000CrowdingFrame");
}
BENCHMARK(Cop1000ChasingFrame)
    ->Iterations(kTimedFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Cop1000CrowdingFrame)
    ->Iterations(kTimedFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vb

BENCHMARK_MAIN();
