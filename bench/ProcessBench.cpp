// The whole game as a player starts it: the real executable, run afresh for every repetition
// (each with a save folder of its own), timed from just before it is started.
//   StartToFirstFrame/SCENE  start to the first frame drawn in a window: loading libraries, the
//                            engine, the fonts and sounds, the scene, and one frame; "Splash" is
//                            what the game opens with, the bank entry the first floor
//   FloorLoad/SCENE          the scene's load alone, as the game measures it around its load
//   PeakMemory/SCENE         120 frames in a window, as a player runs it; the time is the run's,
//                            the counter peak_MiB the peak resident memory the system counted
//   HeadlessMemory/SCENE     the same headless, its last frame drawn into a screenshot (the art
//                            rasterised for it), as a replay or CI runs it
//   PeakMemoryGL/Menu        the window with the GL renderer asked for (SDL_RENDER_DRIVER=opengl),
//                            what the window cost before it drew without GL
// The windows are real ones on an X display: the one the benchmark runs under, else an Xvfb of
// its own where Xvfb is installed; only without either do they go to SDL's dummy driver, whose
// memory leaves the window system out (the first line says which). Sound goes to SDL's dummy
// driver in every run.
// Each prints minimum, median and maximum over five repetitions, and the ratios at the end set each
// against the main menu's figure, and the busiest floor's memory against the 64 MiB it should stay
// within. Run it pinned to one core (taskset -c N): the game is started on the same core.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ratio.hpp"

namespace {

constexpr const char* kBaseline = "Menu";
constexpr double kMemoryAimMiB = 64.0;
const std::vector<std::string> kFloors = {"BankEntry_PC",  "ComputersRoom_PC", "DeathRow_PC",
                                          "MoneyVault_PC", "GoldVault_PC",     "Arena_01_PC",
                                          "Arena_02_PC",   "Arena_03_PC",      "Arena_04_PC",
                                          "FinalVault_PC", "BankEntry_Mobile"};

// Where the game's windows go: an X display, or SDL's dummy driver when the name is empty.
class Display {
  public:
    Display() {
        if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
            name = display;
            kind = "the X display " + name;
            return;
        }
        StartXvfb();
        kind = name.empty() ? "SDL's dummy video driver (no X display, and no Xvfb to start one)"
                            : "an Xvfb of the benchmark's own, display " + name;
    }
    ~Display() {
        if (xvfb_ <= 0) return;
        ::kill(xvfb_, SIGTERM);
        ::waitpid(xvfb_, nullptr, 0);
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    std::string name;
    std::string kind;

  private:
    // Xvfb picks a free display and writes its number once it takes connections.
    void StartXvfb() {
        int ready[2];
        if (::pipe(ready) != 0) return;
        xvfb_ = ::fork();
        if (xvfb_ == 0) {
            ::close(ready[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        std::string number;
        char c = 0;
        while (xvfb_ > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        if (!number.empty()) {
            name = ":" + number;
        } else if (xvfb_ > 0) {
            ::waitpid(xvfb_, nullptr, 0);  // not installed, or it could not start
            xvfb_ = -1;
        }
    }
    pid_t xvfb_ = -1;
};

Display& Windows() {
    static Display display;
    return display;
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vb-processbench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Outcome {
    bool ok = false;
    std::string problem;
    std::int64_t started = 0;                   // ns on the steady clock, just before the start
    std::int64_t ended = 0;                     // when the process was gone
    std::map<std::string, std::int64_t> marks;  // what the game wrote with --timings
    double peakMiB = 0;
};

// Starts the game with `arguments` and waits for it; `glWindow` asks SDL for its GL renderer.
Outcome RunGame(const std::vector<std::string>& arguments, bool glWindow = false) {
    static int runs = 0;
    const std::filesystem::path saves = Folder() / ("saves-" + std::to_string(runs));
    const std::filesystem::path timings = Folder() / ("timings-" + std::to_string(runs++));
    std::vector<std::string> words = {VB_GAME_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words.insert(words.end(), {"--save-dir", saves.string(), "--timings", timings.string()});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    Outcome outcome;
    outcome.started = Now();
    const pid_t child = ::fork();
    if (child < 0) {
        outcome.problem = "fork failed";
        return outcome;
    }
    if (child == 0) {
        if (Windows().name.empty()) {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        } else {
            ::setenv("DISPLAY", Windows().name.c_str(), 1);
            ::unsetenv("SDL_VIDEODRIVER");
        }
        if (glWindow) {
            ::setenv("SDL_RENDER_DRIVER", "opengl", 1);
        } else {
            ::unsetenv("SDL_RENDER_DRIVER");
        }
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) {
        outcome.problem = "wait failed";
        return outcome;
    }
    outcome.ended = Now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome.problem = "the game failed (exit status " + std::to_string(WEXITSTATUS(status)) +
                          "): run it by hand with the same flags";
        return outcome;
    }
    outcome.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    std::ifstream in(timings);
    std::string what;
    std::int64_t at = 0;
    while (in >> what >> at) outcome.marks[what] = at;
    std::error_code ignored;
    std::filesystem::remove_all(saves, ignored);
    std::filesystem::remove(timings, ignored);
    outcome.ok = true;
    return outcome;
}

double Seconds(std::int64_t from, std::int64_t to) {
    return static_cast<double>(to - from) * 1e-9;
}

// Memory figures by scene, every repetition's, for the lines after the benchmarks.
std::map<std::string, std::vector<double>>& Peaks() {
    static std::map<std::string, std::vector<double>> peaks;
    return peaks;
}

void BM_StartToFirstFrame(benchmark::State& state, const std::string& scene) {
    for (auto _ : state) {
        const Outcome run = RunGame({"--scene", scene, "--frames", "1"});
        if (!run.ok || run.marks.count("first-frame") == 0) {
            state.SkipWithError(run.ok ? "the game wrote no first frame" : run.problem.c_str());
            return;
        }
        state.SetIterationTime(Seconds(run.started, run.marks.at("first-frame")));
        state.counters["to_main_ms"] = Seconds(run.started, run.marks.at("main")) * 1e3;
    }
}

void BM_FloorLoad(benchmark::State& state, const std::string& scene) {
    for (auto _ : state) {
        const Outcome run = RunGame({"--scene", scene, "--headless", "--frames", "0"});
        if (!run.ok || run.marks.count("load-end") == 0) {
            state.SkipWithError(run.ok ? "the game wrote no load" : run.problem.c_str());
            return;
        }
        state.SetIterationTime(Seconds(run.marks.at("load-start"), run.marks.at("load-end")));
    }
}

// Headless runs' memory, apart from the windows'.
std::map<std::string, std::vector<double>>& HeadlessPeaks() {
    static std::map<std::string, std::vector<double>> peaks;
    return peaks;
}

enum class Run { Window, GLWindow, Headless };

void PeakMemory(benchmark::State& state, const std::string& scene, Run how) {
    for (auto _ : state) {
        const std::string shot = (Folder() / "shot.png").string();
        const Outcome run = how == Run::Headless
                                ? RunGame({"--scene", scene, "--frames", "120", "--headless",
                                           "--screenshot", shot})
                                : RunGame({"--scene", scene, "--frames", "120"}, how == Run::GLWindow);
        if (!run.ok) {
            state.SkipWithError(run.problem.c_str());
            return;
        }
        state.SetIterationTime(Seconds(run.started, run.ended));
        state.counters["peak_MiB"] = run.peakMiB;
        if (how == Run::Headless)
            HeadlessPeaks()[scene].push_back(run.peakMiB);
        else
            Peaks()[(how == Run::GLWindow ? "GL " : "") + scene].push_back(run.peakMiB);
    }
}
void BM_PeakMemory(benchmark::State& state, const std::string& scene) {
    PeakMemory(state, scene, Run::Window);
}
void BM_PeakMemoryGL(benchmark::State& state, const std::string& scene) {
    PeakMemory(state, scene, Run::GLWindow);
}
void BM_HeadlessMemory(benchmark::State& state, const std::string& scene) {
    PeakMemory(state, scene, Run::Headless);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void Register() {
    const auto add = [](const std::string& name, auto function, const std::string& scene) {
        benchmark::RegisterBenchmark((name + "/" + scene).c_str(), function, scene)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->ComputeStatistics(
                "min",
                [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
            ->ComputeStatistics(
                "max",
                [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
            ->Unit(benchmark::kMillisecond);
    };
    add("StartToFirstFrame", BM_StartToFirstFrame, "Splash");  // what the game opens with
    add("StartToFirstFrame", BM_StartToFirstFrame, kBaseline);
    add("StartToFirstFrame", BM_StartToFirstFrame, "BankEntry_PC");
    add("StartToFirstFrame", BM_StartToFirstFrame, "BankEntry_Mobile");
    add("FloorLoad", BM_FloorLoad, kBaseline);
    for (const std::string& floor : kFloors) add("FloorLoad", BM_FloorLoad, floor);
    add("PeakMemory", BM_PeakMemory, kBaseline);
    for (const std::string& floor : kFloors) add("PeakMemory", BM_PeakMemory, floor);
    add("PeakMemoryGL", BM_PeakMemoryGL, kBaseline);
    add("HeadlessMemory", BM_HeadlessMemory, kBaseline);
    for (const std::string& floor : kFloors) add("HeadlessMemory", BM_HeadlessMemory, floor);
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("windows: %s\n", Windows().kind.c_str());
    Register();
    std::vector<vb::bench::Ratio> ratios = {
        {"StartToFirstFrame/Splash", std::string("StartToFirstFrame/") + kBaseline},
        {"StartToFirstFrame/BankEntry_PC", std::string("StartToFirstFrame/") + kBaseline},
        {"StartToFirstFrame/BankEntry_Mobile", std::string("StartToFirstFrame/") + kBaseline},
    };
    for (const std::string& floor : kFloors) {
        ratios.push_back({"FloorLoad/" + floor, std::string("FloorLoad/") + kBaseline});
    }
    const int status = vb::bench::RunWithRatios(argc, argv, ratios);

    // Memory is no time, so its lines come here: min / median / max of each scene, the busiest
    // floor against the aim and against the menu, in a window and headless.
    for (const auto& [what, peaksOf] :
         {std::pair{"", &Peaks()}, std::pair{"headless ", &HeadlessPeaks()}}) {
        std::string busiest;
        for (auto& [scene, peaks] : *peaksOf) {
            if (peaks.empty()) continue;
            std::printf("peak memory %s%s: min %.1f MiB, median %.1f MiB, max %.1f MiB\n", what,
                        scene.c_str(), *std::min_element(peaks.begin(), peaks.end()),
                        Median(peaks), *std::max_element(peaks.begin(), peaks.end()));
            if (scene != kBaseline && scene.rfind("GL ", 0) != 0 &&
                (busiest.empty() || Median(peaks) > Median((*peaksOf)[busiest])))
                busiest = scene;
        }
        if (busiest.empty()) continue;
        const double peak = Median((*peaksOf)[busiest]);
        std::printf("ratio peak memory %sof the busiest floor (%s) / %.0f MiB aim: %.3f\n", what,
                    busiest.c_str(), kMemoryAimMiB, peak / kMemoryAimMiB);
        if (const double menu = Median((*peaksOf)[kBaseline]); menu > 0)
            std::printf("ratio peak memory %s%s / %s: %.3f\n", what, busiest.c_str(), kBaseline,
                        peak / menu);
    }
    const double menu = Median(Peaks()[kBaseline]), gl = Median(Peaks()[std::string("GL ") + kBaseline]);
    if (menu > 0 && gl > 0)
        std::printf("ratio peak memory %s / %s with the GL renderer: %.3f\n", kBaseline, kBaseline,
                    menu / gl);
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return status;
}
