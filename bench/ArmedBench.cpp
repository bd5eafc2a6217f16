// 300 security guards and 300 soldiers fire pooled rounds at one player and
// 100 bomb throwers lob bombs at it, over a large walled map: the whole
// engine frame on one thread (enemy logic, guns, rounds, bombs, animators,
// agents, physics, life bars), one frame of 1/60 s per iteration.
//
// As in the cop benchmark, the same run measures the physics step and the
// agents (CrowdArena.hpp). Printed after each run: the frame against the
// 16.6 ms budget and the share of the frame spent outside physics and agents.
//
// Armed700FiringFrame times the fight while the enemies close in and the
// first rounds fly; Armed700CrowdingFrame the same arena eight seconds on,
// every pool busy and the nearest enemies standing round the player.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "CrowdArena.hpp"
#include "enemies/BombOfBomberman.hpp"
#include "enemies/BombermanController.hpp"
#include "enemies/MilitaryController.hpp"
#include "enemies/SecurityController.hpp"
#include "services/PoolingManager.hpp"

namespace vb {
namespace {

constexpr int kGuards = 300;
constexpr int kSoldiers = 300;
constexpr int kThrowers = 100;
constexpr int kEnemies = kGuards + kSoldiers + kThrowers;
constexpr float kNearest = 6.0f;   // enemies start this far from the player or farther,
constexpr float kSpread = 28.0f;   // and this near: inside every chase radius
constexpr int kWarmFrames = 10;    // every enemy has started and sighted the player
constexpr int kCrowdFrames = 480;  // eight seconds on, the first have arrived
constexpr int kTimedFrames = 150;

struct Arena : bench::CrowdArena {
    Arena() : CrowdArena("armedbench") {
        engine.CreateObject("PoolingManager").AddComponent<PoolingManager>();
        MakePlayer();
        // Every one sighted on the first frame.
        Scatter(kEnemies, kNearest, kSpread, [this](int made, Vec2 cell) {
            if (made < kGuards) {
                auto& guard = *Instantiate(TemplateRef{"SecurityGuard"}, cell)
                                   .GetComponent<SecurityController>();
                guard.visionRadius = kSpread + 1.0f;
                chasing.push_back([&guard] { return !guard.randomMove; });
            } else if (made < kGuards + kSoldiers) {
                auto& soldier =
                    *Instantiate(TemplateRef{"Soldier"}, cell).GetComponent<MilitaryController>();
                soldier.visionRadius = kSpread + 1.0f;
                chasing.push_back([&soldier] { return !soldier.randomMove; });
            } else {
                auto& thrower = *Instantiate(TemplateRef{"Bomberman"}, cell)
                                     .GetComponent<BombermanController>();
                thrower.areaVisionInicial = kSpread + 1.0f;
                thrower.shootingArea = kSpread + 1.0f;  // throwing from wherever it stands
                chasing.push_back([&thrower] { return !thrower.randomMove; });
            }
        });
    }
    // Counted while the enemies live: each reads its controller's fields.
    int Chasing() const {
        int n = 0;
        for (const auto& c : chasing) n += c() ? 1 : 0;
        return n;
    }
    int Flying() {
        int n = 0;
        engine.ForEachObject([&](GameObject& o) {
            n += o.ActiveSelf() &&
                 (o.CompareTag("SecurityBullet1") || o.CompareTag("MilitaryBullet1") ||
                  o.GetComponent<BombOfBomberman>() != nullptr);
        });
        return n;
    }
    std::vector<std::function<bool()>> chasing;
};

void TimeFrames(benchmark::State& state, int warm, const char* what) {
    Arena arena;
    const bench::CrowdTiming timing = bench::TimeCrowdFrames(state, arena, warm);
    state.counters["chasing"] = arena.Chasing();
    const int flying = arena.Flying();
    state.counters["flying"] = flying;
    bench::PrintCrowdTiming(what, timing);
    std::printf("; %d of %d enemies chasing, %d rounds and bombs in the air, %d errors\n",
                arena.Chasing(), kEnemies, flying, arena.engine.ErrorCount());
}

// Every enemy closing in and the first rounds and bombs on their way.
void Armed700FiringFrame(benchmark::State& state) {
    TimeFrames(state, kWarmFrames, "Armed700FiringFrame");
}
// Later on: every pool busy, the nearest enemies standing round the player.
void Armed700CrowdingFrame(benchmark::State& state) {
    TimeFrames(state, kCrowdFrames, "Armed700CrowdingFrame");
}
BENCHMARK(Armed700FiringFrame)
    ->Iterations(kTimedFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Armed700CrowdingFrame)
    ->Iterations(kTimedFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vb

BENCHMARK_MAIN();
