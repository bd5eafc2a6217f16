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
#include <functional>
#include <random>
#include <string>
#include <vector>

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

// Time spent inside the physics world's step and the navigation system's
// frame, and inside Box2D's and Detour's own calls within them.
struct Stopwatch {
    static inline Steady::time_point mark;
    static inline double physics = 0.0;
    static inline double agents = 0.0;
    static inline double box2d = 0.0;
    static inline double detour = 0.0;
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
        engine.GetSystem<PhysicsWorld>().box2dSeconds = &Stopwatch::box2d;
        engine.GetSystem<Navigation>().detourSeconds = &Stopwatch::detour;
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
    // and at most `spread` from the player, drawn with a fixed seed; with
    // `distinct`, no cell twice.
    template <class Place>
    void Scatter(int count, float nearest, float spread, Place place, bool distinct = false) {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> draw(-spread, spread);
        std::vector<bool> taken(static_cast<std::size_t>(kCrowdMapSize * kCrowdMapSize), false);
        for (int made = 0; made < count;) {
            const Vec2 at{draw(random), draw(random)};
            int col = 0, row = 0;
            map.CellAt(at, col, row);
            if (!map.IsWalkable(col, row) || at.Length() > spread || at.Length() < nearest)
                continue;
            if (distinct) {
                const auto cell = static_cast<std::size_t>(row * kCrowdMapSize + col);
                if (taken[cell]) continue;
                taken[cell] = true;
            }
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
    double box2dMs = 0, detourMs = 0, outsideLibrariesShare = 0;
    double bareMs = 0, bareBox2dMs = 0, bareDetourMs = 0;  // 0 without a bare side
};

// Time a bare side's frames too: its frame, and the Box2D and Detour
// seconds it counts itself.
struct BareSide {
    std::function<void()> frame;
    std::function<void()> prepare;  // run untimed before each frame; may be empty
    const double* box2dSeconds = nullptr;
    const double* detourSeconds = nullptr;
};

// Times the benchmark's frames of an arena that has run `warm` frames
// already, and sets the counters every crowd benchmark reports. A bare side,
// if given, runs its own frame after each of the arena's, on the same clock
// but outside the benchmark's timing, so that a busy machine weighs on both.
template <class Arena>
CrowdTiming TimeCrowdFrames(benchmark::State& state, Arena& arena, int warm,
                            const BareSide& bare = {}) {
    for (int i = 0; i < warm; ++i) {
        arena.Frame();
        if (bare.prepare) bare.prepare();
        if (bare.frame) bare.frame();
    }
    Stopwatch::physics = Stopwatch::agents = Stopwatch::box2d = Stopwatch::detour = 0.0;
    const double bareBox2dBefore = bare.box2dSeconds ? *bare.box2dSeconds : 0.0;
    const double bareDetourBefore = bare.detourSeconds ? *bare.detourSeconds : 0.0;
    double total = 0.0, bareTotal = 0.0;
    for (auto _ : state) {
        const auto start = Steady::now();
        arena.Frame();
        total += std::chrono::duration<double>(Steady::now() - start).count();
        if (bare.frame) {
            state.PauseTiming();
            if (bare.prepare) bare.prepare();
            const auto bareStart = Steady::now();
            bare.frame();
            bareTotal += std::chrono::duration<double>(Steady::now() - bareStart).count();
            state.ResumeTiming();
        }
    }
    const double frames = static_cast<double>(state.iterations());
    const double ms = 1000.0 / frames;
    CrowdTiming t;
    t.frameMs = ms * total;
    t.physicsMs = ms * Stopwatch::physics;
    t.agentsMs = ms * Stopwatch::agents;
    t.outsideShare = (total - Stopwatch::physics - Stopwatch::agents) / total;
    t.box2dMs = ms * Stopwatch::box2d;
    t.detourMs = ms * Stopwatch::detour;
    t.outsideLibrariesShare = (total - Stopwatch::box2d - Stopwatch::detour) / total;
    state.counters["frame_ms"] = t.frameMs;
    state.counters["physics_ms"] = t.physicsMs;
    state.counters["agents_ms"] = t.agentsMs;
    state.counters["outside_share"] = t.outsideShare;
    state.counters["box2d_ms"] = t.box2dMs;
    state.counters["detour_ms"] = t.detourMs;
    state.counters["outside_libs_share"] = t.outsideLibrariesShare;
    if (bare.frame) {
        t.bareMs = ms * bareTotal;
        t.bareBox2dMs = bare.box2dSeconds ? ms * (*bare.box2dSeconds - bareBox2dBefore) : 0.0;
        t.bareDetourMs = bare.detourSeconds ? ms * (*bare.detourSeconds - bareDetourBefore) : 0.0;
        state.counters["bare_ms"] = t.bareMs;
        state.counters["ratio_to_bare"] = t.frameMs / t.bareMs;
        state.counters["libs_ratio_to_bare"] =
            (t.box2dMs + t.detourMs) / (t.bareBox2dMs + t.bareDetourMs);
    }
    return t;
}

// "NAME: 9.10 ms a frame, ratio to the 16.7 ms budget 0.55; physics step ..."
inline void PrintCrowdTiming(const char* what, const CrowdTiming& t) {
    std::printf(
        "%s: %.2f ms a frame, ratio to the %.1f ms budget %.2f; physics step %.2f ms, agents "
        "%.2f ms, share outside them %.1f%% (%.2f ms); Box2D %.2f ms, Detour %.2f ms, share "
        "outside Box2D and Detour %.1f%% (%.2f ms)",
        what, t.frameMs, kBudgetMs, t.frameMs / kBudgetMs, t.physicsMs, t.agentsMs,
        100.0 * t.outsideShare, t.frameMs - t.physicsMs - t.agentsMs, t.box2dMs, t.detourMs,
        100.0 * t.outsideLibrariesShare, t.frameMs - t.box2dMs - t.detourMs);
    if (t.bareMs > 0.0)
        std::printf(
            "; bare Box2D and Detour on the same crowd %.2f ms (Box2D %.2f, Detour %.2f), ratio "
            "to them %.2f, of the libraries' calls alone %.2f",
            t.bareMs, t.bareBox2dMs, t.bareDetourMs, t.frameMs / t.bareMs,
            (t.box2dMs + t.detourMs) / (t.bareBox2dMs + t.bareDetourMs));
}

}  // namespace vb::bench
