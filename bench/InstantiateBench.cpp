// Instantiating during play: the first copy of the cop template in an engine
// (which prepares the template from its files) against 1,000 copies after it,
// which read neither a file nor JSON.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Ratio.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneFile.hpp"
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
    World() {
        engine.SetBackend(&backend);
        SaveSystem::SetSaveFolder(saveDir);
        Instantiate(TemplateRef{"GameManager"});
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
    for (auto _ : state) {
        for (int i = 0; i < kCopies; ++i)
            benchmark::DoNotOptimize(&Instantiate(TemplateRef{"Cop"}, {1.0f + i * 0.01f, 1.0f}));
        state.PauseTiming();
        world.ClearCops();
        state.ResumeTiming();
    }
    if (world.engine.ErrorCount() > 0)
        state.SkipWithError("the engine logged errors while making cops");
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(BM_InstantiateCop_1000After)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    std::printf("a copy's share of the first: the ratio below divided by %d\n", kCopies);
    return vb::bench::RunWithRatios(argc, argv,
                                    {{"BM_InstantiateCop_1000After", "BM_InstantiateCop_First",
                                      "1,000 cop copies / the first cop copy"}});
}
