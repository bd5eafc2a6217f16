// The save file's speed: encoding and decoding a record against .NET's own BinaryFormatter on
// the same record (mono, timed by bench/dotnet/SaveTimer.cs in the same run, before the
// benchmarks), and Save() against the bare cost of writing the same bytes safely (temporary
// file, fsync, rename) in the same folder, the two taking turns (medians of 16 repetitions each).
// Prints the ratios: .NET / ours for the codec (the target: at least 30), Save() / bare write (the
// target: at most 1.2). The folder is VB_BENCH_DIR if set, else the system's temporary folder: put
// it on the disk the saves live on, since fsync is what the ratio is about.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "Ratio.hpp"
#include "platform/Engine.hpp"
#include "services/SaveData.hpp"
#include "services/SaveSystem.hpp"

namespace {

using vb::SaveData;

SaveData Sample() {
    SaveData data;
    data.musicVolume = 0.4f;
    data.id_local = vb::LanguageChange::DE;
    data.dereDeviScene = 6;
    data.lastChackPointPos = {12.5f, -3.0f};
    data.numberOfCoins = 2500;
    data.getKey = data.completePuzzle = data.repairedPowerPanel = data.arena1Completed = true;
    for (const char* skin : {"Robber", "Clown", "Ninja", "Astronaut", "Chef"}) {
        data.UnlockedSkins.Set(skin, true);
    }
    return data;
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const char* base = std::getenv("VB_BENCH_DIR");
        std::string pattern = ((base != nullptr ? std::filesystem::path(base)
                                                : std::filesystem::temp_directory_path()) /
                               "vb-savebench-XXXXXX")
                                  .string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void BM_EncodeSaveData(benchmark::State& state) {
    const SaveData data = Sample();
    for (auto _ : state) benchmark::DoNotOptimize(vb::EncodeSaveData(data));
}
BENCHMARK(BM_EncodeSaveData)->Unit(benchmark::kMicrosecond);

void BM_DecodeSaveData(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = vb::EncodeSaveData(Sample());
    for (auto _ : state) benchmark::DoNotOptimize(vb::DecodeSaveData(bytes));
}
BENCHMARK(BM_DecodeSaveData)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
    const vb::Engine engine;  // which keeps the save system's record
    vb::SaveSystem::SetSaveFolder(Folder());
    vb::SaveSystem::Load();
    vb::SaveSystem::LocalData() = Sample();
    for (auto _ : state) vb::SaveSystem::Save();
}
// Both sides take turns in short repetitions timed by the clock on the wall: fsync's cost drifts
// with whatever else the disk is doing, and a turn each keeps the drift on both sides alike.
void SteadyAgainstTheDisk(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.25)->Repetitions(16);
}
BENCHMARK(BM_Save)->Apply(SteadyAgainstTheDisk);

// The baseline: the same bytes, the same safe replacement, nothing else.
void BM_BareWrite(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = vb::EncodeSaveData(Sample());
    const std::string target = (Folder() / "bare.bin").string();
    const std::string temporary = target + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 ||
            ::rename(temporary.c_str(), target.c_str()) != 0) {
            state.SkipWithError("bare write failed");
            break;
        }
    }
}
BENCHMARK(BM_BareWrite)->Apply(SteadyAgainstTheDisk);

// Builds the .NET timer with mcs and runs it on the sample's file. Returns its seconds per call
// by name ("serialize", "deserialize"); none when mono or mcs is missing or the timer fails.
std::map<std::string, double> DotNetTimes() {
    const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
    const std::filesystem::path folder = Folder();
    const std::filesystem::path sample = folder / "sample.bin";
    {
        const std::vector<std::uint8_t> bytes = vb::EncodeSaveData(Sample());
        std::FILE* file = std::fopen(sample.c_str(), "wb");
        if (file == nullptr) return {};
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    const std::string log = quoted(folder / "dotnet.log");
    const std::string build =
        "command -v mono >/dev/null && command -v mcs >/dev/null && mcs -nologo -target:library "
        "-out:" +
        quoted(folder / "Assembly-CSharp.dll") + " " +
        quoted(std::filesystem::path(VB_TESTS_SOURCES) / "interop" / "SaveData.cs") + " >" + log +
        " 2>&1 && mcs -nologo -r:" + quoted(folder / "Assembly-CSharp.dll") +
        " -out:" + quoted(folder / "SaveTimer.exe") + " " +
        quoted(std::filesystem::path(VB_BENCH_SOURCES) / "dotnet" / "SaveTimer.cs") + " >>" + log +
        " 2>&1";
    if (std::system(build.c_str()) != 0) {
        std::fprintf(stderr, "no .NET figures: mono and mcs are needed (scripts/setup --tests)\n");
        return {};
    }
    const std::string run = "cd " + quoted(folder) + " && mono SaveTimer.exe sample.bin 2>>" + log;
    std::FILE* pipe = ::popen(run.c_str(), "r");
    if (pipe == nullptr) return {};
    std::map<std::string, double> times;
    char name[32];
    double seconds = 0;
    while (std::fscanf(pipe, "%31s %lf", name, &seconds) == 2)
        times[std::string("dotnet.") + name] = seconds;
    if (::pclose(pipe) != 0) {
        std::fprintf(stderr, "no .NET figures: the timer failed (see %s)\n", log.c_str());
        return {};
    }
    for (const auto& [what, time] : times)
        std::printf("%s: %.2f us a call\n", what.c_str(), time * 1e6);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    vb::bench::RunOptions options;
    options.interleave = true;
    options.external = DotNetTimes();
    const int status = vb::bench::RunWithRatios(
        argc, argv,
        {{"dotnet.serialize", "BM_EncodeSaveData",
          ".NET BinaryFormatter.Serialize / EncodeSaveData (target: at least 30)"},
         {"dotnet.deserialize", "BM_DecodeSaveData",
          ".NET BinaryFormatter.Deserialize / DecodeSaveData (target: at least 30)"},
         {"BM_Save", "BM_BareWrite",
          "Save() / bare write of the same bytes (target: at most 1.2)"}},
        options);
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return status;
}
