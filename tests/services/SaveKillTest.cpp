// A game killed while it saves loses nothing: a child process saves in a loop and is killed at
// random moments; after every kill save.bin decodes and is never older than the last save the
// child finished, and the next start clears what the killed writer left.
// CI kills a few dozen times; VB_SAVE_KILLS=5000 kills as often as asked.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/Engine.hpp"
#include "platform/storage/TempFolder.hpp"
#include "services/SaveSystem.hpp"

namespace vb {
namespace {

int Kills() {
    if (const char* asked = std::getenv("VB_SAVE_KILLS")) return std::max(1, std::atoi(asked));
    return 40;
}

// The child: loads (which clears the killed run's left-overs), then saves 1, 2, 3… coins more
// than it found, telling the parent each number once that save has returned.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int report) {
    const Engine engine;  // which keeps the save system's record
    SaveSystem::SetSaveFolder(folder);
    SaveData& data = SaveSystem::Load();
    for (;;) {
        ++data.numberOfCoins;
        if (!SaveSystem::Save()) ::_exit(3);
        const std::int32_t done = data.numberOfCoins;
        if (::write(report, &done, sizeof done) != sizeof done) ::_exit(4);
    }
}

TEST(SaveKill, AKilledSaveNeverCostsAFinishedOne) {
    const test::TempFolder folder;
    const std::filesystem::path saves = folder / "Saves";
    std::mt19937 random(12345);
    std::int32_t finished = 0;
    const int kills = Kills();
    for (int kill = 0; kill < kills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveForever(saves, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Wait for the first finished save, then kill at a random moment of the next ones.
        std::int32_t done = 0;
        ASSERT_EQ(::read(pipeEnds[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        for (std::int32_t next = 0; ::read(pipeEnds[0], &next, sizeof next) == sizeof next;)
            done = next;
        ::close(pipeEnds[0]);
        finished = std::max(finished, done);

        SCOPED_TRACE("kill " + std::to_string(kill));
        const SaveData onDisk = DecodeSaveData(test::ReadBytes(saves / "save.bin"));
        ASSERT_GE(onDisk.numberOfCoins, finished);
        ASSERT_LE(onDisk.numberOfCoins, finished + 1);  // at most the save it was killed in
        finished = onDisk.numberOfCoins;
    }
    // The next start removes a killed writer's temporary file; nothing was kept aside.
    {
        const Engine nextStart;
        SaveSystem::SetSaveFolder(saves);
        EXPECT_EQ(SaveSystem::Load().numberOfCoins, finished);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(saves))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"save.bin"});
}

}  // namespace
}  // namespace vb
