// The save file's speed: encoding and decoding a record against .NET's own BinaryFormatter on
// the same record (mono, timed by bench/dotnet/SaveTimer.cs in the same run, before the
// benchmarks), and Save() against the bare cost of writing the same bytes safely (temporary
// file, fsync, rename) in the same folder, the two taking turns (medians of 16 repetitions each).
// The codec is timed on records whose skin dictionary holds 5 pairs (a player's save), 500,
// 5,000 and 50,000, so that a cost growing faster than the record shows.
// Prints the ratios: .NET / ours for the codec at each size (the target: at least 30), Save() /
// bare write (the target: at most 1.2). The folder is VB_BENCH_DIR if set, else the system's temporary folder: put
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
#include <vector>

#include "Ratio.hpp"
#include "platform/Engine.hpp"
#include "services/SaveData.hpp"
#include "services/SaveSystem.hpp"

namespace {

using vb::SaveData;

// The codec's record sizes: pairs in the skin dictionary.
constexpr int kSizes[] = {5, 500, 5000, 50000};

// A player's save; with more than five pairs, the skins after the five are numbered.
SaveData Sample(int pairs = 5) {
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
    for (int i = 5; i < pairs; ++i) data.UnlockedSkins.Set("Skin" + std::to_string(i), i % 3 != 0);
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

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int pairs : kSizes) b->Arg(pairs);
    b->Unit(benchmark::kMicrosecond);
}

void BM_EncodeSaveData(benchmark::State& state) {
    const SaveData data = Sample(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(vb::EncodeSaveData(data));
}
BENCHMARK(BM_EncodeSaveData)->Apply(Sizes);

void BM_DecodeSaveData(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> bytes = vb::EncodeSaveData(Sample(pairs));
    if (vb::DecodeSaveData(bytes).UnlockedSkins.Count() != static_cast<std::size_t>(pairs)) {
        state.SkipWithError("the record did not come back whole");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(vb::DecodeSaveData(bytes));
}
BENCHMARK(BM_DecodeSaveData)->Apply(Sizes);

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

// Builds the .NET timer with mcs and runs it on the samples' files, one for each size. Returns
// its seconds per call by name ("dotnet.serialize/5", "dotnet.deserialize/5", ...); none when
// mono or mcs is missing or the timer fails.
std::map<std::string, double> DotNetTimes() {
    const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
    const std::filesystem::path folder = Folder();
    std::string samples;
    for (const int pairs : kSizes) {
        const std::string name = std::to_string(pairs) + ".bin";
        const std::vector<std::uint8_t> bytes = vb::EncodeSaveData(Sample(pairs));
        std::FILE* file = std::fopen((folder / name).c_str(), "wb");
        if (file == nullptr) return {};
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (std::fclose(file) != 0 || !written) return {};
        samples += " " + name;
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
    const std::string run = "cd " + quoted(folder) + " && mono SaveTimer.exe" + samples + " 2>>" + log;
    std::FILE* pipe = ::popen(run.c_str(), "r");
    if (pipe == nullptr) return {};
    std::map<std::string, double> times;
    char name[64];
    double seconds = 0;
    while (std::fscanf(pipe, "%63s %lf", name, &seconds) == 2)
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
    std::vector<vb::bench::Ratio> ratios;
    for (const char* step : {"serialize", "deserialize"}) {
        for (const int pairs : kSizes) {
            const std::string size = std::to_string(pairs);
            const bool encode = std::string(step) == "serialize";
            ratios.push_back({std::string("dotnet.") + step + "/" + size,
                              std::string(encode ? "BM_EncodeSaveData/" : "BM_DecodeSaveData/") + size,
                              std::string(".NET BinaryFormatter.") + (encode ? "Serialize" : "Deserialize") +
                                  " / " + (encode ? "EncodeSaveData" : "DecodeSaveData") + ", " + size +
                                  " pairs (target: at least 30)"});
        }
    }
    ratios.push_back({"BM_Save", "BM_BareWrite", "Save() / bare write of the same bytes (target: at most 1.2)"});
    const int status = vb::bench::RunWithRatios(argc, argv, ratios, options);
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return status;
}
