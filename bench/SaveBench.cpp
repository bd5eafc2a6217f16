// The save file's speed: encoding and decoding a record, and Save() against the bare cost of
// writing the same bytes safely (temporary file, fsync, rename) in the same folder. Prints the
// ratio Save() / bare write; the target is at most 1.2.
// The folder is VB_BENCH_DIR if set, else the system's temporary folder: put it on the disk the
// saves live on, since fsync is what the ratio is about.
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
    vb::SaveSystem::SetSaveFolder(Folder());
    vb::SaveSystem::Load();
    vb::SaveSystem::LocalData() = Sample();
    for (auto _ : state) vb::SaveSystem::Save();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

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
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    const int status = vb::bench::RunWithRatios(
        argc, argv,
        {{"BM_Save", "BM_BareWrite", "Save() / bare write of the same bytes (target: at most 1.2)"}});
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return status;
}
