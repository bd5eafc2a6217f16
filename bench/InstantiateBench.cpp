// Instantiating during play: the first copy of the cop template in an engine
// (which prepares the template from its files) against 1,000 copies after it,
// which read neither a file nor JSON. Each side's time takes in the frame
// after the copies, where they start (OnStart, their bodies joining the
// world, their agents the crowd): a copy is not done until it has started.
// The cops are made on a walled floor with its navigation mesh, as on a level.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Ratio.hpp"
#include "TileMaps.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneFile.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "services/SaveSystem.hpp"

namespace {

using namespace vb;

constexpr int kCopies = 1000;

struct World {
    const std::filesystem::path saveDir =
        std::filesystem::temp_directory_path() /
        ("vaultbreak-instantiatebench-" + std::to_string(getpid()));
    HeadlessBackend backend;
    Engine engine{EngineConfig{7, false}};
    const TileMap map = bench::WalledMap(40, [](int, int) { return false; }, {-20.0f, 20.0f});
    World() {
        engine.SetBackend(&backend);
        SaveSystem::SetSaveFolder(saveDir);
        Instantiate(TemplateRef{"GameManager"});
        engine.ActiveScene().SetTiles(map);
        engine.Wake(engine.GetSystem<PhysicsWorld>().BuildTileWalls(engine.ActiveScene()));
        engine.GetSystem<Navigation>().Build(map);
    }
    ~World() {
        SaveSystem::SetSaveFolder({});
        std::filesystem::remove_all(saveDir);
    }
    void ClearCops() {
        for (GameObject* o : FindGameObjectsWithTag("Cop")) Destroy(*o);
        engine.Frame(HeadlessBackend::kFrameTime);
    }
};

// A fresh engine for each copy: the template is prepared every time.
void BM_InstantiateCop_First(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(&Instantiate(TemplateRef{"Cop"}, {1.0f, 1.0f}));
        world->engine.Frame(HeadlessBackend::kFrameTime);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateCop_First)->Unit(benchmark::kMicrosecond)->Iterations(50);

// 1,000 copies in an engine that has made one already.
void BM_InstantiateCop_1000After(benchmark::State& state) {
    World world;
    Instantiate(TemplateRef{"Cop"}, {1.0f, 1.0f});
    world.ClearCops();
    double startSeconds = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < kCopies; ++i)
            benchmark::DoNotOptimize(&Instantiate(TemplateRef{"Cop"}, {1.0f + i * 0.01f, 1.0f}));
        const auto start = std::chrono::steady_clock::now();
        world.engine.Frame(HeadlessBackend::kFrameTime);
        startSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        world.ClearCops();
        state.ResumeTiming();
    }
    if (world.engine.ErrorCount() > 0)
        state.SkipWithError("the engine logged errors while making cops");
    state.SetItemsProcessed(state.iterations() * kCopies);
    state.counters["start_frame_ms"] = 1e3 * startSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstantiateCop_1000After)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    std::printf("a copy's share of the first: the ratio below divided by %d\n", kCopies);
    return vb::bench::RunWithRatios(argc, argv,
                                    {{"BM_InstantiateCop_1000After", "BM_InstantiateCop_First",
                                      "1,000 cop copies and their start / the first cop copy and its start"}});
}
