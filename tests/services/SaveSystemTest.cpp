/*
 * Drives the save system against real files in a temporary folder and checks the record in memory,
 * the bytes on disk and the warnings logged. The fixture points the engine's save folder at
 * "Saves" and catches warnings; a test then puts a good, damaged or odd save there and calls Load,
 * which judges what it finds and settles whether saving goes on. Later calls to Save show whether
 * that state holds or recovers. A full disk is played by a file-size limit and a second game by a
 * lock taken in the same process. The last test only compares paths, with environment variables
 * swapped for its length.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <system_error>

#include "TestWorld.hpp"
#include "platform/Log.hpp"
#include "platform/storage/FileStore.hpp"
#include "services/SaveDataStream.hpp"
#include "services/SaveSystem.hpp"
#include "services/SaveTestSupport.hpp"

namespace vb {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Points the save system of a bare engine at a fresh folder ("Saves" inside a temporary one,
// not yet created) and collects warnings.
class SaveSystemTest : public ::testing::Test {
  protected:
    // Needs the engine of `world_`, which exists by now because members are built before SetUp
    // runs. The sink reads `previousSink_` when a line arrives, so it finds the value this
    // assignment stores.
    void SetUp() override {
        SaveSystem::SetSaveFolder(folder_ / "Saves");
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings_.emplace_back(line);
            previousSink_(level, line);  // errors still count against the test
        });
    }
    // The sink goes back first because it writes to `warnings_`, which is destroyed before
    // `world_`; a warning logged while the world closes would otherwise reach a dead vector.
    void TearDown() override {
        Log::SetSink(previousSink_);
        SaveSystem::SetSaveFolder({});
    }
    // Built from the fixture's own folder, not asked of SaveSystem, so it serves as an independent
    // expectation and stays the same when a test moves the save folder.
    std::filesystem::path SavePath() const { return folder_ / "Saves" / "save.bin"; }
    // A save folder that holds only a save.bin of these bytes, and no warning told yet.
    void SaveHolds(const std::vector<std::uint8_t>& bytes) {
        // Wiping the folder also removes a save.bin.corrupt from the case before; otherwise the
        // next one would be kept as save.bin.corrupt.1 and the checks would read the wrong file.
        // On the first call there is nothing to remove, which is no error.
        std::filesystem::remove_all(folder_ / "Saves");
        std::filesystem::create_directories(folder_ / "Saves");
        WriteBytes(SavePath(), bytes);
        warnings_.clear();
    }

    // Declared first, so it is destroyed last, after the folder, the warnings and the stored sink.
    test::TestWorld world_;  // whose engine keeps the save system's record and folder
    test::TempFolder folder_;
    std::vector<std::string> warnings_;
    Log::Sink previousSink_;
};

using Problem = SaveSystem::Problem;

// The defaults are also spelled out one by one, because comparing with SaveData{} alone would
// still pass if a default changed by mistake. A missing save is a normal first start and gives no
// warning.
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
    // `live` refers to the engine's record, so the next line wipes the memory in place and the
    // sample values can only come back from the file. The last check asks that Load fills this
    // same object, which keeps references taken earlier valid.
    SaveData& live = SaveSystem::LocalData();
    live = SaveData{};  // as if the game had ended
    const SaveData& loaded = SaveSystem::Load();
    EXPECT_EQ(loaded, test::SampleSaveData());
    EXPECT_EQ(&loaded, &live);
}

// Each engine keeps its own record and folder: a second one in the process (another world of a
// test, a tool) neither sees nor changes the first one's, and goes with its own.
TEST_F(SaveSystemTest, EachEngineKeepsItsOwnRecordAndFolder) {
    // The 12 coins are never saved, so finding them again after the inner scope shows that the
    // first engine's record stayed in memory. The second world only answers questions and never
    // loads, so the test leaves the real default folder alone.
    SaveSystem::Load().numberOfCoins = 12;
    {
        test::TestWorld other;
        EXPECT_FALSE(SaveSystem::HasLocalData());
        EXPECT_EQ(SaveSystem::SavePath(), SaveSystem::DefaultSaveFolder() / "save.bin");
    }
    EXPECT_EQ(SaveSystem::LocalData().numberOfCoins, 12);
    EXPECT_EQ(SaveSystem::SavePath(), SavePath());
}

// Holds only while the bytes depend on the record alone; a time stamp or a save counter in the
// file would break it.
TEST_F(SaveSystemTest, TwoSavesInARowLeaveTheSameFileAsOne) {
    SaveSystem::Load();
    SaveSystem::LocalData().numberOfCoins = 40;
    SaveSystem::Save();
    const std::vector<std::uint8_t> once = ReadBytes(SavePath());
    SaveSystem::Save();
    EXPECT_EQ(ReadBytes(SavePath()), once);
}

TEST_F(SaveSystemTest, AnUnreadableSaveIsKeptAsideAndAFreshOneTakesItsPlace) {
    const std::vector<std::uint8_t> valid = EncodeSaveData(test::SampleSaveData());
    // The seed is fixed, so the noise is the same on each run.
    std::vector<std::uint8_t> noise(700);
    std::mt19937 random(99);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    NrbfObject other;
    other.typeName = "Highscores";
    // The cases fail at different depths: no bytes at all, a valid beginning that stops halfway,
    // bytes with no structure, and a well-formed stream whose object has another type name.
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
        SaveHolds(c.bytes);

        EXPECT_EQ(SaveSystem::Load(), SaveData{});
        const std::filesystem::path kept = folder_ / "Saves" / "save.bin.corrupt";
        // The kept file must match byte for byte, even when it is empty, and the single warning
        // must name its path so the player can find it.
        EXPECT_EQ(ReadBytes(kept), c.bytes);
        EXPECT_EQ(DecodeSaveData(ReadBytes(SavePath())), SaveData{});
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find(kept.string()), std::string::npos) << warnings_[0];
    }
}

// With save.bin.corrupt already taken, the new unreadable file moves on to the suffix .1 and the
// older one keeps its bytes 1, 2, 3.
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

// A value the game cannot use costs that field alone, and bytes past the end cost nothing; the
// file as it was is kept beside the mended one, which is written at once.
TEST_F(SaveSystemTest, ABrokenValueTakesItsDefaultAndTheRestOfTheSaveIsKept) {
    // The NaN in x sends this one field back to its default, (0, 1); the other fields must keep
    // the sample's values.
    SaveData nanPosition = test::SampleSaveData();
    nanPosition.lastChackPointPos = {std::numeric_limits<float>::quiet_NaN(), 1.0f};
    std::vector<std::uint8_t> strayByte = EncodeSaveData(test::SampleSaveData());
    strayByte.push_back(0x2A);
    SaveData manySkins = test::SampleSaveData();
    // With 70000 names added to the sample's own, the list is over the limit. It is then dropped
    // as a whole and comes back empty, not shortened to the part that would fit.
    for (int i = 0; i < 70000; ++i) manySkins.UnlockedSkins.Set("S" + std::to_string(i), true);
    SaveData expectedSkins = test::SampleSaveData();
    expectedSkins.UnlockedSkins = {};
    SaveData expectedPosition = test::SampleSaveData();
    expectedPosition.lastChackPointPos = SaveData{}.lastChackPointPos;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        SaveData expected;
        const char* said;
    } cases[] = {
        {"a NaN position", EncodeSaveData(nanPosition), expectedPosition, "\"lastChackPointPos\""},
        {"a stray byte after the end", strayByte, test::SampleSaveData(), "1 bytes follow"},
        // As an earlier save tool would write it.
        {"more skins than a save holds", save_stream::Write(manySkins), expectedSkins,
         "\"UnlockedSkins\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveHolds(c.bytes);

        EXPECT_EQ(SaveSystem::Load(), c.expected);
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find(c.said), std::string::npos) << warnings_[0];
        // The kept copy is compared with the bytes as they were put there, fault included, while
        // save.bin already holds the mended record.
        EXPECT_EQ(ReadBytes(folder_ / "Saves" / "save.bin.corrupt"), c.bytes);
        EXPECT_TRUE(SaveSystem::IsSaving());
        EXPECT_EQ(DecodeSaveData(ReadBytes(SavePath())), c.expected);  // mended on disk at once
    }
}

// While the copy of the file as it was cannot be made (a read-only or full folder), the mended
// save is not written either; once the folder works, the copy comes first.
TEST_F(SaveSystemTest, AMendedSaveReplacesTheOriginalOnlyOnceItsCopyIsKept) {
    std::filesystem::create_directories(folder_ / "Saves");
    SaveData broken = test::SampleSaveData();
    // A negative coin count is a value the game cannot use, so it loads as 0. The file is
    // otherwise well formed and would be lost if the mended save replaced it without a copy.
    broken.numberOfCoins = -5;
    const std::vector<std::uint8_t> original = EncodeSaveData(broken);
    WriteBytes(SavePath(), original);

    // Both the copy and the mended save need more than 16 bytes, so neither can be written. The
    // optional lets the test lift the limit midway with reset(); results are gathered in locals
    // until then and checked afterwards.
    std::optional<test::FileSizeLimit> full(std::in_place, 16);
    const SaveData loaded = SaveSystem::Load();
    const bool savedWhileFull = SaveSystem::Save();
    const Problem whileFull = SaveSystem::Status().problem;
    full.reset();

    EXPECT_EQ(loaded.numberOfCoins, 0);
    EXPECT_FALSE(savedWhileFull);
    EXPECT_EQ(whileFull, Problem::CannotWrite);
    // The original still has its -5 coins, and the failed attempt must not leave a partial
    // save.bin.corrupt behind either.
    EXPECT_EQ(ReadBytes(SavePath()), original);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Saves" / "save.bin.corrupt"));

    // The first save that works does two things in order: it keeps the original as
    // save.bin.corrupt, then writes the record with 9 coins.
    SaveSystem::LocalData().numberOfCoins = 9;
    ASSERT_TRUE(SaveSystem::Save());
    EXPECT_EQ(ReadBytes(folder_ / "Saves" / "save.bin.corrupt"), original);
    EXPECT_EQ(DecodeSaveData(ReadBytes(SavePath())).numberOfCoins, 9);
    ASSERT_TRUE(SaveSystem::Save());  // the copy is made once
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Saves" / "save.bin.corrupt.1"));
}

// Whatever is where the save or its folder must be, the game starts with a record, never blocks,
// keeps the odd thing aside where it can, and says so once.
TEST_F(SaveSystemTest, WhateverTheFolderHoldsTheGameStartsWithARecordAndOneMessage) {
    const std::filesystem::path saves = folder_ / "Saves";
    // Each case pairs a way to spoil the folder with the problem expected and a piece of the
    // warning. KeptAside cases can be moved out of the way, so saving goes on; CannotWrite cases
    // leave no folder to save in.
    const struct {
        const char* name;
        std::function<void()> arrange;
        Problem problem;
        const char* said;
    } cases[] = {
        {"save.bin is a folder", [&] { std::filesystem::create_directories(SavePath()); },
         Problem::KeptAside, "is a folder"},
        {"save.bin links to a device",
         [&] {
             std::filesystem::create_directories(saves);
             // /dev/zero has no end, so reading it like a file would never finish; the kind of
             // file has to be checked before its contents.
             std::filesystem::create_symlink("/dev/zero", SavePath());
         },
         Problem::KeptAside, "is a device"},
        {"save.bin is a pipe",
         [&] {
             std::filesystem::create_directories(saves);
             // Opening a pipe for reading normally waits until someone writes to it, and nobody
             // does here, so a plain open would hang the start.
             ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0);
         },
         Problem::KeptAside, "is a pipe"},
        {"save.bin links to itself",
         [&] {
             std::filesystem::create_directories(saves);
             // Following this link leads back to itself, so the system reports an error instead of
             // a target.
             std::filesystem::create_symlink("save.bin", SavePath());
         },
         Problem::KeptAside, "round in a circle"},
        {"the save folder is a file",
         [&] {
             WriteBytes(saves, {1, 2, 3});
         },
         Problem::CannotWrite, "cannot be made"},
        {"a file where a parent folder must go",
         [&] {
             WriteBytes(folder_ / "parent", {1, 2, 3});
             // Only this case moves the save folder; the loop sets it back before the next one.
             SaveSystem::SetSaveFolder(folder_ / "parent" / "Saves");
         },
         Problem::CannotWrite, "cannot be made"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole temporary folder is emptied, not just "Saves", because cases also leave things
        // beside it, such as the file "parent". The order matters: clean, set the folder, arrange,
        // and only then forget the warnings.
        std::filesystem::remove_all(folder_.path());
        std::filesystem::create_directories(folder_.path());
        SaveSystem::SetSaveFolder(saves);
        c.arrange();
        warnings_.clear();

        EXPECT_EQ(SaveSystem::Load(), SaveData{});
        EXPECT_EQ(SaveSystem::Status().problem, c.problem);
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find(c.said), std::string::npos) << warnings_[0];
        // symlink_status looks at the entry itself. Following it would fail for the kept link that
        // points to itself, although the link is there.
        if (c.problem == Problem::KeptAside) {
            // The odd thing is kept aside, a real save takes its place, and saving works.
            EXPECT_TRUE(std::filesystem::exists(
                std::filesystem::symlink_status(saves / "save.bin.corrupt")));
            EXPECT_EQ(DecodeSaveData(ReadBytes(SavePath())), SaveData{});
            EXPECT_TRUE(SaveSystem::IsSaving());
        } else {
            // Saving stays off and Save says so through its result, but the repeated failure adds
            // no second warning.
            EXPECT_FALSE(SaveSystem::IsSaving());
            EXPECT_FALSE(SaveSystem::Save());
            EXPECT_EQ(warnings_.size(), 1u);
        }
    }
}

// A link at save.bin is the player's: it stays, and the file it leads to is the save, even when
// that is not there yet. Either way the game says so once.
TEST_F(SaveSystemTest, ALinkAtTheSaveIsKeptAndWhereItLeadsIsTheSave) {
    const std::filesystem::path elsewhere = folder_ / "Synced";
    for (const bool targetThere : {true, false}) {
        SCOPED_TRACE(targetThere ? "a link to a save" : "a link to nothing yet");
        std::filesystem::remove_all(folder_.path());
        std::filesystem::create_directories(folder_ / "Saves");
        std::filesystem::create_directories(elsewhere);
        SaveData theirs;
        theirs.numberOfCoins = 31;
        if (targetThere) WriteBytes(elsewhere / "real.bin", EncodeSaveData(theirs));
        // A relative link is resolved from the folder that holds it, so from "Saves" it leads to
        // "Synced/real.bin" beside it. The "Synced" folder exists in both rounds; only the file
        // may be missing.
        std::filesystem::create_symlink("../Synced/real.bin", SavePath());
        SaveSystem::SetSaveFolder(folder_ / "Saves");
        warnings_.clear();

        EXPECT_EQ(SaveSystem::Load(), targetThere ? theirs : SaveData{});
        // Linked is reported as a problem although saving works, so a problem in Status does not
        // by itself mean that progress is being lost.
        EXPECT_EQ(SaveSystem::Status().problem, Problem::Linked);
        EXPECT_TRUE(SaveSystem::IsSaving());
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find("is a link to"), std::string::npos) << warnings_[0];
        SaveSystem::LocalData().numberOfCoins = 44;
        ASSERT_TRUE(SaveSystem::Save());
        // Renaming a new file onto save.bin would replace the link with a plain file; the link
        // must survive and the 44 coins must arrive at its target.
        EXPECT_TRUE(std::filesystem::is_symlink(SavePath()));
        EXPECT_EQ(DecodeSaveData(ReadBytes(elsewhere / "real.bin")).numberOfCoins, 44);
        EXPECT_EQ(warnings_.size(), 1u);
    }
}

// A file-size limit fails every write, as a full disk does; lifting it is the disk freed.
TEST_F(SaveSystemTest, AFullFolderIsToldOnceAndSavingResumesWhenItWorksAgain) {
    SaveSystem::Load();
    SaveSystem::LocalData().numberOfCoins = 3;
    ASSERT_TRUE(SaveSystem::Save());
    // The last good file, with 3 coins, is what must still be there after the failed saves.
    const std::vector<std::uint8_t> before = ReadBytes(SavePath());

    std::optional<test::FileSizeLimit> full(std::in_place, 16);
    std::vector<bool> results;
    // Three failures in a row, with 4, 5 and 6 coins, must give three false results but a single
    // warning.
    for (int coins = 4; coins <= 6; ++coins) {
        SaveSystem::LocalData().numberOfCoins = coins;
        results.push_back(SaveSystem::Save());
    }
    const Problem whileFull = SaveSystem::Status().problem;
    full.reset();

    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(whileFull, Problem::CannotWrite);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("Progress cannot be saved"), std::string::npos) << warnings_[0];
    EXPECT_EQ(ReadBytes(SavePath()), before);

    // No new Load is needed: Save writes the record as it stands in memory, so the file goes from
    // 3 coins straight to 6.
    EXPECT_TRUE(SaveSystem::Save());
    EXPECT_TRUE(SaveSystem::IsSaving());
    EXPECT_EQ(DecodeSaveData(ReadBytes(SavePath())).numberOfCoins, 6);
}

// The folder is locked by another game: this one reads the save and never writes it.
TEST_F(SaveSystemTest, ASecondGameOnTheSameFolderPlaysWithoutSaving) {
    std::filesystem::create_directories(folder_ / "Saves");
    SaveData theirs;
    theirs.numberOfCoins = 77;
    WriteBytes(SavePath(), EncodeSaveData(theirs));
    // The lock lives until the end of the test, so the folder is in use during both Load and Save.
    FolderLock otherGame;
    std::string problem;
    ASSERT_EQ(otherGame.Acquire(folder_ / "Saves", problem), FolderLock::Result::Locked);

    EXPECT_EQ(SaveSystem::Load().numberOfCoins, 77);
    EXPECT_EQ(SaveSystem::Status().problem, Problem::InUse);
    // The change to 1 coin stays in memory: Save returns false and the file keeps its 77.
    SaveSystem::LocalData().numberOfCoins = 1;
    EXPECT_FALSE(SaveSystem::Save());
    EXPECT_EQ(DecodeSaveData(ReadBytes(SavePath())), theirs);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("another game is using"), std::string::npos) << warnings_[0];
}

TEST_F(SaveSystemTest, TemporaryFilesOfAKilledRunAreRemovedAtStart) {
    std::filesystem::create_directories(folder_ / "Saves");
    WriteBytes(SavePath(), EncodeSaveData(test::SampleSaveData()));
    // Both forms of temporary name must go, the plain one and the one with numbers in it.
    // Comparing the full folder listing also shows that the good save was not set aside and that
    // nothing else was left beside it.
    for (const char* stale : {"save.bin.tmp", "save.bin.31337-4.tmp"})
        WriteBytes(folder_ / "Saves" / stale, {1, 2});
    EXPECT_EQ(SaveSystem::Load(), test::SampleSaveData());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "Saves"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"save.bin"});
}

// The folder vanishes while the game runs, so Save cannot rely on the one Load made and has to
// create it again.
TEST_F(SaveSystemTest, SavingAlsoCreatesAMissingFolder) {
    SaveSystem::Load();
    std::filesystem::remove_all(folder_ / "Saves");
    SaveSystem::Save();
    EXPECT_EQ(DecodeSaveData(ReadBytes(SavePath())), SaveData{});
}

// Sets or clears an environment variable for the length of a scope.
class ScopedEnv {
  public:
    // A null value means the variable is removed for the scope. The name is kept as a bare
    // pointer, so it must outlive the object, as string literals do. The old value is copied
    // because the pointer from getenv may not survive the setenv that follows.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Puts back what was there before, and removes the variable if it was not set. Nested scopes
    // on one name unwind correctly because the inner one is destroyed first.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    // Empty when the variable was not set, which is different from being set to an empty string.
    std::optional<std::string> old_;
};

TEST_F(SaveSystemTest, TheDefaultFolderIsThePerUserDataFolder) {
    const ScopedEnv home("HOME", "/home/robber");
    {
        // An absolute XDG_DATA_HOME wins over HOME; without a usable one the folder falls back to
        // .local/share under HOME.
        const ScopedEnv xdg("XDG_DATA_HOME", "/data/robber");
        EXPECT_EQ(SaveSystem::DefaultSaveFolder(), "/data/robber/vaultbreak/Saves");
    }
    {
        const ScopedEnv xdg("XDG_DATA_HOME", "relative/path");  // not allowed, so ignored
        EXPECT_EQ(SaveSystem::DefaultSaveFolder(), "/home/robber/.local/share/vaultbreak/Saves");
    }
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(SaveSystem::DefaultSaveFolder(), "/home/robber/.local/share/vaultbreak/Saves");
    // An empty path means no folder of its own, so SavePath follows the default again, here with
    // HOME still replaced. Nothing is loaded or saved in this test, so none of these folders needs
    // to exist.
    SaveSystem::SetSaveFolder({});
    EXPECT_EQ(SaveSystem::SavePath(), "/home/robber/.local/share/vaultbreak/Saves/save.bin");
    SaveSystem::SetSaveFolder("/tmp/elsewhere");
    EXPECT_EQ(SaveSystem::SavePath(), "/tmp/elsewhere/save.bin");
}

}  // namespace
}  // namespace vb
