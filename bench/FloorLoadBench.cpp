// Loading each floor of the bank as a door does: the scene file read and
// built, its wall colliders and navigation mesh, and the first frame, in
// which every object starts and the player is placed. One case a floor (the
// PC scene), against loading the main menu, the smallest scene of the game;
// the ratios are printed at the end ("ratio GoldVault / Menu: 3.2"). The aim
// is under 50 ms a floor. DeathRowAgain loads the death row over itself, as
// after a death, against loading it from the menu. Drawn/FLOOR draws that first frame too, as the
// window does, art and all: the first load rasterises what the view shows, and every load after it
// finds those pictures kept, as a floor come back to does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Ratio.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneFile.hpp"
#include "services/SaveSystem.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {
namespace {

constexpr const char* kBaseline = "Menu";
constexpr double kBudgetMs = 50.0;

// The game's persistent services in place, as the splash scene leaves them.
struct Game {
    explicit Game(bool draw = false) : backend({1280, 720}, draw), engine(EngineConfig{3, false}) {
        engine.SetBackend(&backend);
        SaveSystem::SetSaveFolder(saveDir);
        Instantiate(TemplateRef{"GameManager"});
    }
    ~Game() {
        SaveSystem::SetSaveFolder({});
        std::filesystem::remove_all(saveDir);
    }

    const std::filesystem::path saveDir = std::filesystem::temp_directory_path() /
                                          ("vaultbreak-floor-bench-" + std::to_string(::getpid()));
    HeadlessBackend backend;
    Engine engine;
};

// `again`: the floor loaded over itself, as the death row is after every death, and not
// through a door from another scene (here the menu, loaded between the timed loads).
void LoadScene(benchmark::State& state, const std::string& scene, bool again, bool draw = false) {
    Game game(draw);
    // The first load reads the files; every floor after that comes from memory, as in play.
    game.engine.LoadSceneNow(scene);
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            game.engine.LoadSceneNow(kBaseline);
            game.engine.Frame(HeadlessBackend::kFrameTime);
            state.ResumeTiming();
        }
        game.engine.LoadSceneNow(scene);
        game.engine.Frame(HeadlessBackend::kFrameTime);
    }
    if (game.engine.ErrorCount() > 0)
        state.SkipWithError((scene + " logged errors while loading").c_str());
}

std::vector<std::string> Floors() {
    std::vector<std::string> floors;
    for (const ProgressScene& s : SceneCatalogue::All())
        floors.push_back(SceneCatalogue::WithPlatform(s.baseName, true));
    return floors;
}

}  // namespace
}  // namespace vb

int main(int argc, char** argv) {
    using namespace vb;
    const auto add = [](const std::string& name, const std::string& scene, bool again = false,
                        bool draw = false) {
        benchmark::RegisterBenchmark(
            name.c_str(),
            [scene, again, draw](benchmark::State& s) { LoadScene(s, scene, again, draw); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5);
    };
    add(kBaseline, kBaseline);
    std::vector<bench::Ratio> ratios;
    for (const std::string& floor : Floors()) {
        const std::string name = floor.substr(0, floor.size() - SceneCatalogue::kSuffixPC.size());
        add(name, floor);
        ratios.push_back({name, kBaseline});
    }
    for (const std::string& floor : Floors()) {
        const std::string name = floor.substr(0, floor.size() - SceneCatalogue::kSuffixPC.size());
        add("Drawn/" + name, floor, false, true);
        ratios.push_back({"Drawn/" + name, name});
    }
    // A floor over itself keeps its navigation mesh.
    const std::string deathRow = SceneCatalogue::WithPlatform("DeathRow", true);
    add("DeathRowAgain", deathRow, true);
    ratios.push_back({"DeathRowAgain", "DeathRow"});
    std::printf("aim: every floor under %.0f ms\n", kBudgetMs);
    return bench::RunWithRatios(argc, argv, ratios, {.interleave = true});
}
