// 300 security guards and 300 soldiers fire pooled rounds at one player and
// 100 bomb throwers lob bombs at it, over a large walled map: the whole
// engine frame on one thread (enemy logic, guns, rounds, bombs, animators,
// agents, physics, life bars), one frame of 1/60 s per iteration.
//
// As in the cop benchmark, timing systems bracket the physics world and the
// navigation system, so the same run measures the physics step (Box2D and
// its layer) and the agents (Detour's crowd and its layer). Printed after
// each run: the frame against the 16.6 ms budget and the share of the frame
// spent outside physics and agents.
//
// Armed700FiringFrame times the fight while the enemies close in and the
// first rounds fly; Armed700CrowdingFrame the same arena eight seconds on,
// every pool busy and the nearest enemies standing round the player.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TileMaps.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "enemies/BombOfBomberman.hpp"
#include "enemies/BombermanController.hpp"
#include "enemies/MilitaryController.hpp"
#include "enemies/SecurityController.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneFile.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "player/PlayerController.hpp"
#include "services/PoolingManager.hpp"
#include "services/SaveSystem.hpp"

namespace vb {
namespace {

constexpr int kGuards = 300;
constexpr int kSoldiers = 300;
constexpr int kThrowers = 100;
constexpr int kEnemies = kGuards + kSoldiers + kThrowers;
constexpr int kSize = 120;         // cells a side
constexpr float kNearest = 6.0f;   // enemies start this far from the player or farther,
constexpr float kSpread = 28.0f;   // and this near: inside every chase radius
constexpr int kWarmFrames = 10;    // every enemy has started and sighted the player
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
    return bench::WalledMap(kSize,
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
        engine.CreateObject("PoolingManager").AddComponent<PoolingManager>();
        GameObject& playerObject = Instantiate(TemplateRef{"PlayerSkin0"}, {0.5f, 0.5f});
        player = playerObject.GetComponent<PlayerController>();
        player->SetIsVulnerable(false);  // or the first rounds would end the fight

        std::mt19937 random(11);
        std::uniform_real_distribution<float> spread(-kSpread, kSpread);
        int made = 0;
        while (made < kEnemies) {
            const Vec2 at{spread(random), spread(random)};
            int col = 0, row = 0;
            map.CellAt(at, col, row);
            if (!map.IsWalkable(col, row) || at.Length() > kSpread || at.Length() < kNearest)
                continue;
            const Vec2 cell = map.CellCenter(col, row);
            // Sighted on the first frame.
            if (made < kGuards) {
                auto& guard = *Instantiate(TemplateRef{"SecurityGuard"}, cell)
                                   .GetComponent<SecurityController>();
                guard.areaVision = kSpread + 1.0f;
                chasing.push_back([&guard] { return !guard.randomMove; });
            } else if (made < kGuards + kSoldiers) {
                auto& soldier =
                    *Instantiate(TemplateRef{"Soldier"}, cell).GetComponent<MilitaryController>();
                soldier.areaVision = kSpread + 1.0f;
                chasing.push_back([&soldier] { return !soldier.randomMove; });
            } else {
                auto& thrower = *Instantiate(TemplateRef{"Bomberman"}, cell)
                                     .GetComponent<BombermanController>();
                thrower.areaVisionInicial = kSpread + 1.0f;
                thrower.shootingArea = kSpread + 1.0f;  // throwing from wherever it stands
                chasing.push_back([&thrower] { return !thrower.randomMove; });
            }
            ++made;
        }
    }
    ~Arena() {
        SaveSystem::SetSaveFolder({});
        std::filesystem::remove_all(saveDir);
    }
    void Frame() { engine.Frame(HeadlessBackend::kFrameTime); }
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

    const std::filesystem::path saveDir = std::filesystem::temp_directory_path() /
                                          ("vaultbreak-armedbench-" + std::to_string(getpid()));
    HeadlessBackend backend;
    Engine engine;
    PlayerController* player = nullptr;
    std::vector<std::function<bool()>> chasing;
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
    const int flying = arena.Flying();
    state.counters["flying"] = flying;
    std::printf(
        "%s: %.2f ms a frame, ratio to the %.1f ms budget %.2f; physics step %.2f ms, agents "
        "%.2f ms, share outside them %.1f%% (%.2f ms); %d of %d enemies chasing, %d rounds and "
        "bombs in the air, %d errors\n",
        what, frameMs, kBudgetMs, frameMs / kBudgetMs, physicsMs, agentsMs, 100.0 * outside,
        frameMs - physicsMs - agentsMs, arena.Chasing(), kEnemies, flying,
        arena.engine.ErrorCount());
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
