// The game's start as a player sees it, timed from outside the process: from
// the moment the process is started to the first drawn frame of the first
// scene (under 300 ms), and from the frame that holds a skip (a click) to the
// first drawn frame of the scene it leads to (under 100 ms). The baseline is
// the start of an empty scene (a camera and nothing else) by the same game.
//
// Each repetition runs the game in a window (SDL's dummy driver where there is
// no display) with --timings, and reads the moments it writes.
//
//   StartupBench [--first SCENE] [--skip-to SCENE] [--skip-at X,Y] [--runs N]
//                [benchmark flags]
//
// The skip is the keyboard's: an arrow chooses the first button and Return
// presses it, wherever it is; --skip-at clicks a screen point instead. By
// default the first scene is the splash ("Splash"), skipped to "Menu". While
// the game has no splash yet, the defaults measure what there is: the start
// of "Menu", and its Play button leading to "BankEntry_PC".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ratio.hpp"
#include "platform/Assets.hpp"

extern char** environ;

namespace vb::bench {
namespace {

namespace fs = std::filesystem;

struct Options {
    std::string first;
    std::string skipTo;
    std::string skipAt;  // empty: the keyboard's choose and confirm
    int runs = 10;
};
Options gOptions;

constexpr int kSkipFrame = 12;    // well after the first frame is drawn
constexpr int kFramesAfter = 30;  // room for the next scene's first frame
constexpr const char* kEmptyScene = "StartupBenchEmpty";

long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

fs::path Scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("vaultbreak-startup-" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "save");
        return d;
    }();
    return dir;
}

// The game's data with one more scene, an empty one: links to everything,
// and the scene file of our own beside the game's.
fs::path AssetsWithEmptyScene() {
    static const fs::path root = [] {
        const fs::path real = Assets::Root();
        const fs::path dir = Scratch() / "assets";
        fs::create_directories(dir / "scenes");
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "scenes")
                fs::create_directory_symlink(e.path(), dir / e.path().filename());
        for (const auto& e : fs::directory_iterator(real / "scenes"))
            fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
        std::ofstream(dir / "scenes" / (std::string(kEmptyScene) + ".json"))
            << R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
                   "components": [{"type": "Camera"}]}]})";
        return dir;
    }();
    return root;
}

struct Run {
    long long started = 0;
    std::map<std::string, long long> firstDrawn;  // scene -> when
    std::vector<long long> inputs;                // frames that held a press
};

// Runs the game once and reads its timing lines.
Run RunGame(const std::string& scene, int frames, bool click, bool emptyAssets) {
    std::vector<std::string> args = {VB_GAME_EXECUTABLE,
                                     "--scene",
                                     scene,
                                     "--frames",
                                     std::to_string(frames),
                                     "--save-dir",
                                     (Scratch() / "save").string(),
                                     "--timings",
                                     (Scratch() / "timings.txt").string()};
    if (click) {
        const fs::path script = Scratch() / "skip.txt";
        const std::string at = gOptions.skipAt;
        const auto comma = at.find(',');
        std::ofstream out(script);
        if (at.empty()) {
            out << kSkipFrame - 2 << " down DownArrow\n"
                << kSkipFrame - 1 << " up DownArrow\n"
                << kSkipFrame << " down Return\n"
                << kSkipFrame + 1 << " up Return\n";
        } else {
            out << kSkipFrame - 1 << " pointer " << at.substr(0, comma) << ' '
                << at.substr(comma + 1) << '\n'
                << kSkipFrame << " down Mouse0\n"
                << kSkipFrame + 1 << " up Mouse0\n";
        }
        args.insert(args.end(), {"--input", script.string()});
    }
    std::vector<std::string> env;
    if (emptyAssets) env.push_back("VAULTBREAK_ASSETS=" + AssetsWithEmptyScene().string());
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display && !std::getenv("SDL_VIDEODRIVER")) env.push_back("SDL_VIDEODRIVER=dummy");
    if (!display && !std::getenv("SDL_AUDIODRIVER")) env.push_back("SDL_AUDIODRIVER=dummy");
    for (char** e = environ; *e; ++e) env.emplace_back(*e);

    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe for the game's output");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Run run;
    pid_t pid = 0;
    run.started = Now();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        throw std::runtime_error(std::string("cannot start ") + argv[0]);
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the game failed on \"" + scene + "\":\n" + text);

    std::ifstream marks(Scratch() / "timings.txt");
    std::string what;
    long long at = 0;
    while (marks >> what >> at) {
        if (what.starts_with("drawn:")) {
            run.firstDrawn.emplace(what.substr(6), at);
        } else if (what.starts_with("input:")) {
            run.inputs.push_back(at);
        }
    }
    return run;
}

long long FirstDrawn(const Run& run, const std::string& scene) {
    const auto it = run.firstDrawn.find(scene);
    if (it == run.firstDrawn.end())
        throw std::runtime_error("the game never drew a frame of \"" + scene + "\"");
    return it->second;
}

// Every run's time by benchmark, for the summary against the targets.
std::map<std::string, std::vector<double>>& Samples() {
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

template <class F>
void Timed(benchmark::State& state, const char* name, F&& seconds) {
    for (auto _ : state) {
        try {
            const double s = seconds();
            Samples()[name].push_back(s);
            state.SetIterationTime(s);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
}

void BM_StartToFirstFrame(benchmark::State& state) {
    Timed(state, "BM_StartToFirstFrame", [] {
        const Run run = RunGame(gOptions.first, 3, false, false);
        return static_cast<double>(FirstDrawn(run, gOptions.first) - run.started) * 1e-9;
    });
}

void BM_EmptySceneStart(benchmark::State& state) {
    Timed(state, "BM_EmptySceneStart", [] {
        const Run run = RunGame(kEmptyScene, 3, false, true);
        return static_cast<double>(FirstDrawn(run, kEmptyScene) - run.started) * 1e-9;
    });
}

void BM_SkipToNextFrame(benchmark::State& state) {
    Timed(state, "BM_SkipToNextFrame", [] {
        const Run run = RunGame(gOptions.first, kSkipFrame + kFramesAfter, true, false);
        const long long shown = FirstDrawn(run, gOptions.skipTo);
        // The skip is the last press before the next scene showed.
        std::optional<long long> skip;
        for (long long t : run.inputs)
            if (t < shown) skip = t;
        if (!skip) throw std::runtime_error("the skip never reached the game");
        return static_cast<double>(shown - *skip) * 1e-9;
    });
}

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

void Register() {
    for (auto [name, f] : {std::pair{"BM_StartToFirstFrame", &BM_StartToFirstFrame},
                           std::pair{"BM_SkipToNextFrame", &BM_SkipToNextFrame},
                           std::pair{"BM_EmptySceneStart", &BM_EmptySceneStart}}) {
        benchmark::RegisterBenchmark(name, f)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(gOptions.runs)
            ->ComputeStatistics("min", Min)
            ->ComputeStatistics("max", Max)
            ->Unit(benchmark::kMillisecond);
    }
}

// Takes our own flags out of argv, leaving the benchmark's.
void ReadOptions(int& argc, char** argv) {
    const bool splash = fs::exists(Assets::Root() / "scenes" / "Splash.json");
    gOptions.first = splash ? "Splash" : "Menu";
    gOptions.skipTo = splash ? "Menu" : "BankEntry_PC";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--first") {
            gOptions.first = value();
        } else if (a == "--skip-to") {
            gOptions.skipTo = value();
        } else if (a == "--skip-at") {
            gOptions.skipAt = value();
            if (gOptions.skipAt.find(',') == std::string::npos)
                throw std::invalid_argument("--skip-at takes X,Y in screen pixels");
        } else if (a == "--runs") {
            gOptions.runs = std::max(1, std::stoi(value()));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

}  // namespace
}  // namespace vb::bench

int main(int argc, char** argv) {
    using namespace vb::bench;
    try {
        ReadOptions(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "StartupBench: %s\n", e.what());
        return 2;
    }
    const std::string skip =
        gOptions.skipAt.empty() ? "the keyboard's first button" : "a click at " + gOptions.skipAt;
    std::printf("first scene \"%s\", %s skips to \"%s\"; %d runs each\n", gOptions.first.c_str(),
                skip.c_str(), gOptions.skipTo.c_str(), gOptions.runs);
    std::printf("targets: start to first frame under 300 ms, skip to first frame under 100 ms\n");
    Register();
    const int rc = RunWithRatios(
        argc, argv,
        {{"BM_StartToFirstFrame", "BM_EmptySceneStart", "start to first frame / empty scene"},
         {"BM_SkipToNextFrame", "BM_EmptySceneStart", "skip to first frame / empty scene start"}});
    const struct {
        const char* name;
        const char* what;
        double targetMs;
    } targets[] = {{"BM_StartToFirstFrame", "start to first frame", 300},
                   {"BM_SkipToNextFrame", "skip to first frame", 100},
                   {"BM_EmptySceneStart", "empty scene start", 0}};
    for (const auto& t : targets) {
        std::vector<double> v = Samples()[t.name];
        if (v.empty()) continue;
        std::sort(v.begin(), v.end());
        const double median =
            v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        std::printf("%s: min %.1f ms, median %.1f ms, max %.1f ms", t.what, v.front() * 1e3,
                    median * 1e3, v.back() * 1e3);
        if (t.targetMs > 0)
            std::printf(" (target under %.0f ms: %s)", t.targetMs,
                        median * 1e3 < t.targetMs ? "met" : "MISSED");
        std::printf("\n");
    }
    std::error_code ec;
    fs::remove_all(Scratch(), ec);
    return rc;
}
