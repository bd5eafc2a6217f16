#pragma once
// The crowd benchmarks' shared ground: a large walled map with one
// invulnerable player in the middle and enemies scattered round it, and the
// timing of whole engine frames over it.
//
// Timing systems sit right before and after the physics world and the
// navigation system in the frame, so one run also measures the physics step
// (Box2D and the thin layer round it) and the agents (Detour's crowd and its
// layer). Include this header from one file of a benchmark program: it
// registers those systems.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "TileMaps.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneFile.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "player/PlayerController.hpp"
#include "services/SaveSystem.hpp"

namespace vb::bench {

constexpr int kCrowdMapSize = 120;  // cells a side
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
inline TileMap CorridorGrid() {
    constexpr int size = kCrowdMapSize;
    return WalledMap(
        size,
        [](int col, int row) {
            const bool wallX = col % 15 == 7 && row % 15 > 3;
            const bool wallY = row % 15 == 7 && col % 15 > 10;
            return wallX || wallY;
        },
        {-size / 2.0f, size / 2.0f});
}

// The map, the level's cameras and sounds, and the player at the centre, who
// cannot be hurt (or the first hits would end the chase).
class CrowdArena {
  public:
    explicit CrowdArena(const std::string& name)
        : saveDir(std::filesystem::temp_directory_path() /
                  ("vaultbreak-" + name + "-" + std::to_string(getpid()))),
          engine(EngineConfig{7, false}) {
        engine.SetBackend(&backend);
        SaveSystem::SetSaveFolder(saveDir);
        Instantiate(TemplateRef{"GameManager"});
        engine.ActiveScene().SetTiles(map);
        engine.Wake(engine.GetSystem<PhysicsWorld>().BuildTileWalls(engine.ActiveScene()));
        engine.GetSystem<Navigation>().Build(map);
        Instantiate(TemplateRef{"LevelCameras"});
        Instantiate(TemplateRef{"LevelSounds"});
    }
    ~CrowdArena() {
        SaveSystem::SetSaveFolder({});
        std::filesystem::remove_all(saveDir);
    }

    void MakePlayer() {
        GameObject& playerObject = Instantiate(TemplateRef{"PlayerSkin0"}, {0.5f, 0.5f});
        player = playerObject.GetComponent<PlayerController>();
        player->SetIsVulnerable(false);
    }

    // Calls place(i, cell centre) for `count` walkable cells at least `nearest`
    // and at most `spread` from the player, drawn with a fixed seed.
    template <class Place>
    void Scatter(int count, float nearest, float spread, Place place) {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> draw(-spread, spread);
        for (int made = 0; made < count;) {
            const Vec2 at{draw(random), draw(random)};
            int col = 0, row = 0;
            map.CellAt(at, col, row);
            if (!map.IsWalkable(col, row) || at.Length() > spread || at.Length() < nearest)
                continue;
            place(made++, map.CellCenter(col, row));
        }
    }

    void Frame() { engine.Frame(HeadlessBackend::kFrameTime); }

    const std::filesystem::path saveDir;
    const TileMap map = CorridorGrid();
    HeadlessBackend backend;
    Engine engine;
    PlayerController* player = nullptr;
};

// What one timed run measured, per frame.
struct CrowdTiming {
    double frameMs = 0, physicsMs = 0, agentsMs = 0, outsideShare = 0;
};

// Times the benchmark's frames of an arena that has run `warm` frames
// already, and sets the counters every crowd benchmark reports.
template <class Arena>
CrowdTiming TimeCrowdFrames(benchmark::State& state, Arena& arena, int warm) {
    for (int i = 0; i < warm; ++i) arena.Frame();
    Stopwatch::physics = Stopwatch::agents = 0.0;
    const auto start = Steady::now();
    for (auto _ : state) arena.Frame();
    const double total = std::chrono::duration<double>(Steady::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    CrowdTiming t;
    t.frameMs = 1000.0 * total / frames;
    t.physicsMs = 1000.0 * Stopwatch::physics / frames;
    t.agentsMs = 1000.0 * Stopwatch::agents / frames;
    t.outsideShare = (total - Stopwatch::physics - Stopwatch::agents) / total;
    state.counters["frame_ms"] = t.frameMs;
    state.counters["physics_ms"] = t.physicsMs;
    state.counters["agents_ms"] = t.agentsMs;
    state.counters["outside_share"] = t.outsideShare;
    return t;
}

// "NAME: 9.10 ms a frame, ratio to the 16.7 ms budget 0.55; physics step ..."
inline void PrintCrowdTiming(const char* what, const CrowdTiming& t) {
    std::printf(
        "%s: %.2f ms a frame, ratio to the %.1f ms budget %.2f; physics step %.2f ms, agents "
        "%.2f ms, share outside them %.1f%% (%.2f ms)",
        what, t.frameMs, kBudgetMs, t.frameMs / kBudgetMs, t.physicsMs, t.agentsMs,
        100.0 * t.outsideShare, t.frameMs - t.physicsMs - t.agentsMs);
}

}  // namespace vb::bench
