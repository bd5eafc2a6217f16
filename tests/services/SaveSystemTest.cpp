#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <system_error>

#include "platform/Log.hpp"
#include "platform/storage/FileStore.hpp"
#include "services/SaveSystem.hpp"
#include "services/SaveTestSupport.hpp"

namespace vb {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Points the save system at a fresh folder ("Saves" inside a temporary one, not yet created)
// and collects warnings.
class SaveSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SaveSystem::SetSaveFolder(folder_ / "Saves");
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings_.emplace_back(line);
            previousSink_(level, line);  // errors still count against the test
        });
    }
    void TearDown() override {
        Log::SetSink(previousSink_);
        SaveSystem::SetSaveFolder({});
    }
    std::filesystem::path SavePath() const { return folder_ / "Saves" / "save.bin"; }

    test::TempFolder folder_;
    std::vector<std::string> warnings_;
    Log::Sink previousSink_;
};

TEST_F(SaveSystemTest, TheFirstStartCreatesTheFolderAndAFreshSave) {
    EXPECT_EQ(SaveSystem::SavePath(), SavePath());
    const SaveData& data = SaveSystem::Load();
    ASSERT_TRUE(std::filesystem::is_regular_file(SavePath()));
    const SaveData onDisk = DecodeSaveData(ReadBytes(SavePath()));
    EXPECT_EQ(onDisk, data);
    EXPECT_EQ(onDisk, SaveData{});
    EXPECT_EQ(onDisk.musicVolume, 1.0f);
    EXPECT_EQ(onDisk.sfxVolume, 1.0f);
    EXPECT_TRUE(onDisk.postEnabled && onDisk.togglePost && onDisk.vibrationEnabled &&
                onDisk.toggleVibration);
    EXPECT_EQ(onDisk.dereDeviScene, 1);
    EXPECT_EQ(onDisk.lastChackPointPos, SerializableVector2(0.0f, 1.0f));
    EXPECT_TRUE(onDisk.arena1DoorOpened && onDisk.arena2DoorOpened && onDisk.arena3DoorOpened &&
                onDisk.arena4DoorOpened);
    EXPECT_EQ(onDisk.id_local, LanguageChange::EN);
    EXPECT_TRUE(onDisk.UnlockedSkins.Empty());
    EXPECT_FALSE(onDisk.passedLv3 || onDisk.getKey || onDisk.boss01Dead ||
                 onDisk.showInterstitialAd);
    EXPECT_EQ(onDisk.numberOfCoins, 0);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(SaveSystemTest, WhatIsSavedIsWhatTheNextStartLoads) {
    SaveSystem::Load();
    SaveSystem::LocalData() = test::SampleSaveData();
    SaveSystem::Save();
    SaveData& live = SaveSystem::LocalData();
    live = SaveData{};  // as if the game had ended
    const SaveData& loaded = SaveSystem::Load();
    EXPECT_EQ(loaded, test::SampleSaveData());
    EXPECT_EQ(&loaded, &live);
}

TEST_F(SaveSystemTest, TwoSavesInARowLeaveTheSameFileAsOne) {
    SaveSystem::Load();
    SaveSystem::LocalData().numberOfCoins = 40;
    SaveSystem::Save();
    const std::vector<std::uint8_t> once = ReadBytes(SavePath());
    SaveSystem::Save();
    EXPECT_EQ(ReadBytes(SavePath()), once);
    EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(SavePath())));
}

TEST_F(SaveSystemTest, AnUnreadableSaveIsKeptAsideAndAFreshOneTakesItsPlace) {
    const std::vector<std::uint8_t> valid = EncodeSaveData(test::SampleSaveData());
    std::vector<std::uint8_t> noise(700);
    std::mt19937 random(99);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    NrbfObject other;
    other.typeName = "Highscores";
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut short", {valid.begin(), valid.begin() + valid.size() / 2}},
        {"random bytes", noise},
        {"another class", NrbfWrite(other)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder_ / "Saves");
        std::filesystem::create_directories(folder_ / "Saves");
        WriteBytes(SavePath(), c.bytes);
        warnings_.clear();

        EXPECT_EQ(SaveSystem::Load(), SaveData{});
        const std::filesystem::path kept = folder_ / "Saves" / "save.bin.corrupt";
        EXPECT_EQ(ReadBytes(kept), c.bytes);
        EXPECT_EQ(DecodeSaveData(ReadBytes(SavePath())), SaveData{});
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find(kept.string()), std::string::npos) << warnings_[0];
    }
}

TEST_F(SaveSystemTest, AnEarlierUnreadableSaveIsNeverOverwritten) {
    std::filesystem::create_directories(folder_ / "Saves");
    const std::filesystem::path first = folder_ / "Saves" / "save.bin.corrupt";
    WriteBytes(first, {1, 2, 3});
    WriteBytes(SavePath(), {4, 5, 6});
    SaveSystem::Load();
    EXPECT_EQ(ReadBytes(first), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadBytes(folder_ / "Saves" / "save.bin.corrupt.1"),
              (std::vector<std::uint8_t>{4, 5, 6}));
}

// Not being able to read the file is not the same as the file being damaged: nothing is moved.
TEST_F(SaveSystemTest, ASaveThatCannotBeReadIsAnErrorAndStaysWhereItIs) {
    std::filesystem::create_directories(SavePath());
    EXPECT_THROW(SaveSystem::Load(), std::system_error);
    EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Saves" / "save.bin.corrupt"));
}

TEST_F(SaveSystemTest, AFailedSaveIsReportedAndTheOldFileStaysWhole) {
    SaveSystem::Load();
    SaveSystem::LocalData() = test::SampleSaveData();
    SaveSystem::Save();
    const std::vector<std::uint8_t> before = ReadBytes(SavePath());

    std::filesystem::create_directory(TemporaryPathFor(SavePath()));  // the write cannot start
    SaveSystem::LocalData().numberOfCoins = 1;
    EXPECT_THROW(SaveSystem::Save(), std::system_error);
    EXPECT_EQ(ReadBytes(SavePath()), before);
}

TEST_F(SaveSystemTest, SavingAlsoCreatesAMissingFolder) {
    SaveSystem::Load();
    std::filesystem::remove_all(folder_ / "Saves");
    SaveSystem::Save();
    EXPECT_EQ(DecodeSaveData(ReadBytes(SavePath())), SaveData{});
}

// Sets or clears an environment variable for the length of a scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SaveSystemTest, TheDefaultFolderIsThePerUserDataFolder) {
    const ScopedEnv home("HOME", "/home/robber");
    {
        const ScopedEnv xdg("XDG_DATA_HOME", "/data/robber");
        EXPECT_EQ(SaveSystem::DefaultSaveFolder(), "/data/robber/vaultbreak/Saves");
    }
    {
        const ScopedEnv xdg("XDG_DATA_HOME", "relative/path");  // not allowed, so ignored
        EXPECT_EQ(SaveSystem::DefaultSaveFolder(), "/home/robber/.local/share/vaultbreak/Saves");
    }
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(SaveSystem::DefaultSaveFolder(), "/home/robber/.local/share/vaultbreak/Saves");
    SaveSystem::SetSaveFolder({});
    EXPECT_EQ(SaveSystem::SavePath(), "/home/robber/.local/share/vaultbreak/Saves/save.bin");
    SaveSystem::SetSaveFolder("/tmp/elsewhere");
    EXPECT_EQ(SaveSystem::SavePath(), "/tmp/elsewhere/save.bin");
}

}  // namespace
}  // namespace vb
