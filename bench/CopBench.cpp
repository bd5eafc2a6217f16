// 1,000 cops chase one player over a large walled map: the whole engine
// frame on one thread (cop logic, animators, agents, physics, life bars),
// one frame of 1/60 s per iteration.
//
// Timing systems sit right before and after the physics world and the
// navigation system in the frame, so the same run also measures the physics
// step (Box2D and the thin layer round it) and the agents (Detour's crowd and
// its layer). Printed after each run: the frame against the 16.6 ms budget
// and the share of the frame spent outside physics and agents.
//
// Cop1000ChasingFrame times the chase itself, while the cops close in from
// 14 to 33 units away; Cop1000CrowdingFrame the same arena eight seconds
// on, when the first cops stand round the player and the rest push in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TileMaps.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "enemies/CopController.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneFile.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "player/PlayerController.hpp"
#include "services/SaveSystem.hpp"

namespace vb {
namespace {

constexpr int kCops = 1000;
constexpr int kSize = 120;         // cells a side
constexpr float kNearest = 14.0f;  // cops start this far from the player or farther,
constexpr float kSpread = 33.0f;   // and this near: inside the chase radius
constexpr int kWarmFrames = 10;    // every cop has started and sighted the player
constexpr int kCrowdFrames = 480;  // eight seconds on, the first have arrived
constexpr int kTimedFrames = 150;
constexpr double kBudgetMs = 1000.0 / 60.0;

using Steady = std::chrono::steady_clock;

// Time spent inside the physics world's step and the navigation system's frame.
struct Stopwatch {
    static inline Steady::time_point mark;
    static inline double physics = 0.0;
    static inline double agents = 0.0;
    static double Since() { return std::chrono::duration<double>(Steady::now() - mark).count(); }
};

// Systems run in order (physics world 100, navigation 200), so these bracket them.
class PhysicsStopwatchStart final : public System {
  public:
    using System::System;
    void PhysicsStep(float) override { Stopwatch::mark = Steady::now(); }
};
class PhysicsStopwatchEnd final : public System {
  public:
    using System::System;
    void PhysicsStep(float) override { Stopwatch::physics += Stopwatch::Since(); }
};
class AgentsStopwatchStart final : public System {
  public:
    using System::System;
    void Frame() override { Stopwatch::mark = Steady::now(); }
};
class AgentsStopwatchEnd final : public System {
  public:
    using System::System;
    void Frame() override { Stopwatch::agents += Stopwatch::Since(); }
};
VB_SYSTEM(PhysicsStopwatchStart, 99);
VB_SYSTEM(PhysicsStopwatchEnd, 101);
VB_SYSTEM(AgentsStopwatchStart, 199);
VB_SYSTEM(AgentsStopwatchEnd, 201);

// Walls round the edge and a grid of inner walls with doorways, so that
// most chases go round a corner or two.
TileMap Map() {
    return bench::WalledMap(
        kSize,
        [](int col, int row) {
            const bool wallX = col % 15 == 7 && row % 15 > 3;
            const bool wallY = row % 15 == 7 && col % 15 > 10;
            return wallX || wallY;
        },
        {-kSize / 2.0f, kSize / 2.0f});
}

struct Arena {
    Arena() : engine(EngineConfig{7, false}) {
        engine.SetBackend(&backend);
        SaveSystem::SetSaveFolder(saveDir);
        Instantiate(TemplateRef{"GameManager"});
        const TileMap map = Map();
        engine.ActiveScene().SetTiles(map);
        engine.Wake(engine.GetSystem<PhysicsWorld>().BuildTileWalls(engine.ActiveScene()));
        engine.GetSystem<Navigation>().Build(map);
        Instantiate(TemplateRef{"LevelCameras"});
        Instantiate(TemplateRef{"LevelSounds"});
        GameObject& playerObject = Instantiate(TemplateRef{"PlayerSkin0"}, {0.5f, 0.5f});
        player = playerObject.GetComponent<PlayerController>();
        player->SetIsVulnerable(false);  // or the first strikes would end the chase

        std::mt19937 random(11);
        std::uniform_real_distribution<float> spread(-kSpread, kSpread);
        while (static_cast<int>(cops.size()) < kCops) {
            const Vec2 at{spread(random), spread(random)};
            int col = 0, row = 0;
            map.CellAt(at, col, row);
            if (!map.IsWalkable(col, row) || at.Length() > kSpread || at.Length() < kNearest)
                continue;
            CopController& cop = *Instantiate(TemplateRef{"Cop"}, map.CellCenter(col, row))
                                      .GetComponent<CopController>();
            cop.visionArea = kSpread + 1.0f;  // sighted on the first frame
            cops.push_back(&cop);
        }
    }
    ~Arena() {
        SaveSystem::SetSaveFolder({});
        std::filesystem::remove_all(saveDir);
    }
    void Frame() { engine.Frame(HeadlessBackend::kFrameTime); }
    int Chasing() const {
        int n = 0;
        for (const CopController* c : cops) n += c->randomMove ? 0 : 1;
        return n;
    }

    const std::filesystem::path saveDir = std::filesystem::temp_directory_path() /
                                          ("vaultbreak-copbench-" + std::to_string(getpid()));
    HeadlessBackend backend;
    Engine engine;
    PlayerController* player = nullptr;
    std::vector<CopController*> cops;
};

// Times `frames` frames of an arena that has run `warm` frames already.
void TimeFrames(benchmark::State& state, int warm, const char* what) {
    Arena arena;
    for (int i = 0; i < warm; ++i) arena.Frame();
    Stopwatch::physics = Stopwatch::agents = 0.0;
    const auto start = Steady::now();
    for (auto _ : state) arena.Frame();
    const double total = std::chrono::duration<double>(Steady::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    const double frameMs = 1000.0 * total / frames;
    const double physicsMs = 1000.0 * Stopwatch::physics / frames;
    const double agentsMs = 1000.0 * Stopwatch::agents / frames;
    const double outside = (total - Stopwatch::physics - Stopwatch::agents) / total;
    state.counters["frame_ms"] = frameMs;
    state.counters["physics_ms"] = physicsMs;
    state.counters["agents_ms"] = agentsMs;
    state.counters["outside_share"] = outside;
    state.counters["chasing"] = arena.Chasing();
    std::printf(
        "%s: %.2f ms a frame, ratio to the %.1f ms budget %.2f; physics step %.2f ms, agents "
        "%.2f ms, share outside them %.1f%% (%.2f ms); %d of %d cops chasing, %d errors\n",
        what, frameMs, kBudgetMs, frameMs / kBudgetMs, physicsMs, agentsMs, 100.0 * outside,
        frameMs - physicsMs - agentsMs, arena.Chasing(), kCops, arena.engine.ErrorCount());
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
