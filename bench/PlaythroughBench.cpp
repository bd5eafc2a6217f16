// Both playthroughs (tests/data/playthrough/), frame by frame, as the Playthrough test replays
// them headless: the worst frame and the worst scene change of each, against the 16.7 ms a frame
// may take at 60 a second.
//
// Each run plays in a process of its own, as a player's game does: the asset caches (scene
// files, sounds, timelines) belong to the process, and a second run in the same one would find
// them full. Three runs of each playthrough; a frame counts what its fastest run took, since
// the frames' work is the same in every run and only the machine's other load differs. A scene
// change is the frame that loads the next scene and that scene's first frame (where everything
// in it starts); the longer of the two is the change's figure.
//
// Memory: the first run of each also plays its playthrough a second time in the same process
// (a new engine, as the first run leaves the game at the menu with every floor done, and a
// replay must meet each floor as it was recorded). It prints the resident memory at the menu,
// at the end of each playthrough and what the second added, against the 2 MiB it should stay
// within: what a run keeps (the caches) is bounded by the game's own assets.
//
// Run it pinned to one core (taskset -c N): the runs are started on the same core.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Engine.hpp"
#include "platform/InputScript.hpp"
#include "platform/Log.hpp"
#include "player/PlayerController.hpp"
#include "services/SaveSystem.hpp"

namespace vb {
namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kGrowthAimMiB = 2.0;
constexpr std::uint64_t kSeed = 24;  // the seed the playthroughs were recorded with
constexpr int kRuns = 3;
constexpr std::uint64_t kTail = 1800;  // frames after the script's last event: the closing video

struct Build {
    const char* name;
    const char* script;
    bool mobile;
};
const Build kBuilds[] = {{"PC", "pc.txt", false}, {"Mobile", "mobile.txt", true}};

// What one run saw.
struct Run {
    std::vector<double> frameMs;
    std::vector<std::pair<std::uint64_t, std::string>> arrivals;  // frame (0: before the first), scene
    int errors = 0;
    double menuMiB = 0, endMiB = 0, secondEndMiB = 0;
};

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
    return 0;
}

// One playthrough from the splash with a fresh save, in a new engine.
void Play(const Build& build, const std::filesystem::path& saves, Run& run, bool timed) {
    std::filesystem::remove_all(saves);
    const InputScript script =
        InputScript::Load(std::string(VB_TESTS_SOURCES) + "/data/playthrough/" + build.script);
    HeadlessBackend backend;
    Engine engine(EngineConfig{kSeed, build.mobile});
    engine.SetBackend(&backend);
    // Both are the engine's own, and go with it.
    SaveSystem::SetSaveFolder(saves);
    PlayerController::SetDebugInvulnerable(true);
    engine.AddInputFeed([&](InputState& in, std::uint64_t f) { script.Apply(in, f); });
    engine.LoadSceneNow("Splash");
    std::string scene = Scenes::ActiveName();
    if (timed) run.arrivals.emplace_back(0, scene);
    const std::uint64_t frames = script.LastFrame() + kTail;
    for (std::uint64_t f = 1; f <= frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(HeadlessBackend::kFrameTime);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (timed) run.frameMs.push_back(ms);
        if (Scenes::ActiveName() != scene) {
            scene = Scenes::ActiveName();
            if (timed) run.arrivals.emplace_back(f, scene);
            if (scene == "Menu" && run.menuMiB == 0) run.menuMiB = ResidentMiB();
        }
    }
    run.errors += engine.ErrorCount();
}

// Plays in a child process and sends back what it saw through a file.
Run PlayInChild(const Build& build, const std::filesystem::path& folder, int index, bool twice) {
    const std::filesystem::path out = folder / ("run-" + std::to_string(index));
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        int status = 0;
        try {
            Log::SetSink([](LogLevel, std::string_view) {});  // the game says what it does; the figures are ours
            Run run;
            Play(build, folder / ("saves-" + std::to_string(index)), run, true);
            run.endMiB = ResidentMiB();
            if (twice) {
                Run again;
                Play(build, folder / ("saves-" + std::to_string(index)), again, false);
                run.secondEndMiB = ResidentMiB();
                run.errors += again.errors;
            }
            std::ofstream file(out);
            file << run.errors << ' ' << run.menuMiB << ' ' << run.endMiB << ' ' << run.secondEndMiB
                 << '\n'
                 << run.arrivals.size() << '\n';
            for (const auto& [frame, scene] : run.arrivals) file << frame << ' ' << scene << '\n';
            file << run.frameMs.size() << '\n';
            for (const double ms : run.frameMs) file << ms << '\n';
            status = file ? 0 : 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s playthrough: %s\n", build.name, e.what());
            status = 1;
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(build.name) + " playthrough: the run failed");
    Run run;
    std::ifstream file(out);
    std::size_t arrivals = 0, frames = 0;
    file >> run.errors >> run.menuMiB >> run.endMiB >> run.secondEndMiB >> arrivals;
    run.arrivals.resize(arrivals);
    for (auto& [frame, scene] : run.arrivals) file >> frame >> scene;
    file >> frames;
    run.frameMs.resize(frames);
    for (double& ms : run.frameMs) file >> ms;
    if (!file) throw std::runtime_error(std::string(build.name) + " playthrough: no figures");
    return run;
}

void Report(const Build& build, const std::vector<Run>& runs) {
    const Run& first = runs.front();
    for (const Run& r : runs)
        if (r.arrivals != first.arrivals || r.errors != 0)
            throw std::runtime_error(std::string(build.name) +
                                     " playthrough: the runs did not replay alike, or the engine "
                                     "logged errors (run the Playthrough test)");
    std::vector<double> fastest = first.frameMs;
    for (const Run& r : runs)
        for (std::size_t i = 0; i < fastest.size(); ++i) fastest[i] = std::min(fastest[i], r.frameMs[i]);
    // The scene each frame ran in, and the changes.
    const auto sceneAt = [&](std::uint64_t frame) {
        std::string scene;
        for (const auto& [at, name] : first.arrivals)
            if (at < frame) scene = name;
        return scene;
    };
    std::size_t worst = 0;
    for (std::size_t i = 1; i < fastest.size(); ++i)
        if (fastest[i] > fastest[worst]) worst = i;
    double worstChange = 0;
    std::string worstInto;
    for (const auto& [frame, scene] : first.arrivals) {
        if (frame == 0) continue;
        double change = fastest[frame - 1];                                 // the frame that loads
        if (frame < fastest.size()) change = std::max(change, fastest[frame]);  // the first frame
        if (change > worstChange) {
            worstChange = change;
            worstInto = sceneAt(frame) + " to " + scene;
        }
    }
    std::printf("%s playthrough: %zu frames, %zu scene changes; worst frame %.2f ms (frame %zu, %s); "
                "worst scene change %.2f ms (%s)\n",
                build.name, fastest.size(), first.arrivals.size() - 1, fastest[worst], worst + 1,
                sceneAt(worst + 1).c_str(), worstChange, worstInto.c_str());
    for (const auto& [frame, scene] : first.arrivals) {
        if (frame == 0) continue;
        const double loads = fastest[frame - 1];
        const double starts = frame < fastest.size() ? fastest[frame] : 0.0;
        std::printf("  frame %llu, into %s: loading frame %.2f ms, its first frame %.2f ms\n",
                    static_cast<unsigned long long>(frame), scene.c_str(), loads, starts);
    }
    std::printf("ratio %s worst frame / the %.1f ms budget (aim: at most 1): %.3f\n", build.name,
                kBudgetMs, fastest[worst] / kBudgetMs);
    std::printf("ratio %s worst scene change / the %.1f ms budget (aim: at most 1): %.3f\n",
                build.name, kBudgetMs, worstChange / kBudgetMs);
    std::printf("%s memory: %.1f MiB at the menu, %.1f MiB at the end of the playthrough, %.1f MiB "
                "at the end of a second one in the same process, which added %.2f MiB\n",
                build.name, first.menuMiB, first.endMiB, first.secondEndMiB,
                first.secondEndMiB - first.endMiB);
    std::printf("ratio %s memory a second playthrough adds / %.0f MiB (aim: under 1): %.3f\n",
                build.name, kGrowthAimMiB, (first.secondEndMiB - first.endMiB) / kGrowthAimMiB);
}

}  // namespace
}  // namespace vb

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vb-playthroughbench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const std::filesystem::path folder(pattern);
    int status = 0;
    for (const vb::Build& build : vb::kBuilds) {
        try {
            std::vector<vb::Run> runs;
            for (int i = 0; i < vb::kRuns; ++i) runs.push_back(vb::PlayInChild(build, folder, i, i == 0));
            vb::Report(build, runs);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
