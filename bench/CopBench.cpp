// Cops chase one player over a large walled map: the whole engine frame on
// one thread (cop logic, animators, agents, physics, life bars), one frame
// of 1/60 s per iteration.
//
// The same run also measures the physics step and the agents, and Box2D's
// and Detour's own calls inside them (CrowdArena.hpp), and beside the
// arena a bare Box2D world and Detour crowd with the same walls, bodies and
// agents (CopBenchBare.hpp). Printed after each run: the frame against the
// 16.6 ms budget, the share of the frame spent outside physics and agents
// and outside the two libraries, and the frame against the bare libraries.
//
// Cop1000ChasingFrame times the chase itself, while the cops close in from
// 14 to 33 units away; Cop1000CrowdingFrame the same arena eight seconds
// on, when the first cops stand round the player and the rest push in.
// Cop5000ChasingFrame: five thousand, one to a cell, from 14 to 55 units.
// Cop10000CrowdingFrame: ten thousand, one to a cell, eight seconds on, the
// jam round the player at its thickest.
// Each runs with every agent stepped every frame, as the game steps its
// crowds, and again (InTurns) with a crowd of more than a few hundred stepped
// in turns (CrowdStepper.hpp: the cops out of the camera's sight one frame in
// eight), each against its bare twin stepped the same way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "CopBenchBare.hpp"
#include "CrowdArena.hpp"
#include "enemies/CopController.hpp"

namespace vb {
namespace {

constexpr float kNearest = 14.0f;  // cops start this far from the player or farther
constexpr int kWarmFrames = 10;    // every cop has started and sighted the player
constexpr int kCrowdFrames = 480;  // eight seconds on, the first have arrived
constexpr int kTimedFrames = 150;

struct Arena : bench::CrowdArena {
    // `spread`: how far from the player the farthest start.
    Arena(int count, float spread, bool distinct, bool inTurns) : CrowdArena("copbench") {
        engine.GetSystem<Navigation>().SetStepInTurns(inTurns);
        MakePlayer();
        Scatter(
            count, kNearest, spread,
            [this, spread](int, Vec2 cell) {
                CopController& cop =
                    *Instantiate(TemplateRef{"Cop"}, cell).GetComponent<CopController>();
                cop.visionRadius = spread + 1.0f;  // sighted on the first frame
                cops.push_back(&cop);
            },
            distinct);
    }
    int Chasing() const {
        int n = 0;
        for (const CopController* c : cops) n += c->randomMove ? 0 : 1;
        return n;
    }
    std::vector<CopController*> cops;
};

void TimeFrames(benchmark::State& state, int count, float spread, bool distinct, int warm,
                const char* what, bool inTurns) {
    Arena arena(count, spread, distinct, inTurns);
    bench::BareCrowd bare(arena);
    const bench::CrowdTiming timing = bench::TimeCrowdFrames(
        state, arena, warm,
        {[&] { bare.Frame(static_cast<float>(HeadlessBackend::kFrameTime)); },
         [&] { bare.Mirror(); }, &bare.box2dSeconds, &bare.detourSeconds});
    state.counters["chasing"] = arena.Chasing();
    bench::PrintCrowdTiming(what, timing);
    const CrowdStepper& stepper = arena.engine.GetSystem<Navigation>().Stepper();
    std::printf("; %d of %d cops chasing, %d of %d agents stepped in the last frame, %d errors\n",
                arena.Chasing(), count, stepper.Stepped(), stepper.InCrowd(),
                arena.engine.ErrorCount());
}

// Every cop running after the player, most of them round a wall or two.
void Chasing1000(benchmark::State& state, bool inTurns) {
    TimeFrames(state, 1000, 33.0f, false, kWarmFrames, inTurns ? "Cop1000ChasingFrameInTurns" : "Cop1000ChasingFrame", inTurns);
}
// Later on: the first cops stand round the player and the rest push in behind.
void Crowding1000(benchmark::State& state, bool inTurns) {
    TimeFrames(state, 1000, 33.0f, false, kCrowdFrames, inTurns ? "Cop1000CrowdingFrameInTurns" : "Cop1000CrowdingFrame", inTurns);
}
// The chase five times over.
void Chasing5000(benchmark::State& state, bool inTurns) {
    TimeFrames(state, 5000, 55.0f, true, kWarmFrames, inTurns ? "Cop5000ChasingFrameInTurns" : "Cop5000ChasingFrame", inTurns);
}
// The jam ten times over.
void Crowding10000(benchmark::State& state, bool inTurns) {
    TimeFrames(state, 10000, 80.0f, true, kCrowdFrames, inTurns ? "Cop10000CrowdingFrameInTurns" : "Cop10000CrowdingFrame", inTurns);
}

void Register() {
    const auto add = [](const char* name, void (*run)(benchmark::State&, bool), bool inTurns) {
        benchmark::RegisterBenchmark(name, run, inTurns)
            ->Iterations(kTimedFrames)
            ->Repetitions(3)
            ->Unit(benchmark::kMillisecond);
    };
    add("Cop1000ChasingFrame", Chasing1000, false);
    add("Cop1000ChasingFrameInTurns", Chasing1000, true);
    add("Cop1000CrowdingFrame", Crowding1000, false);
    add("Cop1000CrowdingFrameInTurns", Crowding1000, true);
    add("Cop5000ChasingFrame", Chasing5000, false);
    add("Cop5000ChasingFrameInTurns", Chasing5000, true);
    add("Cop10000CrowdingFrame", Crowding10000, false);
    add("Cop10000CrowdingFrameInTurns", Crowding10000, true);
}

}  // namespace
}  // namespace vb

int main(int argc, char** argv) {
    vb::Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
