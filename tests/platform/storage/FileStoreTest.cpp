/*
 * Checks the storage layer's file work: replacing a file in one step, cleaning up temporary files,
 * reading with a limit and locking a folder. Each test works in a temporary folder of its own, and
 * the write tests compare both the bytes and the names left there, since a stray file is as much a
 * failure as wrong contents. Writing goes to a temporary file first, which is then renamed onto
 * the target, so a write that fails must leave the target as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "Refusal.hpp"
#include "platform/storage/FileStore.hpp"
#include "platform/storage/TempFolder.hpp"

namespace vb {
namespace {

using test::FileSizeLimit;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

const std::vector<std::uint8_t> kOld(100, 0x11);
// Larger than the 4096-byte limit used below, so that write stops part way; the two fill bytes
// differ, so mixed contents would show.
const std::vector<std::uint8_t> kNew(64 * 1024, 0x22);

// The names of the files in a folder, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator gives no fixed order, so sorting is what lets the lists be compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileStore, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    const TempFolder folder;
    const auto path = folder / "data.bin";
    // The long contents go first: 100 bytes written over 64 KiB in place would leave the old tail
    // behind.
    WriteBytes(path, kNew);
    WriteFileAtomically(path, kOld);
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"data.bin"});
}

// A folder where the file must go: the rename fails even for root.
TEST(FileStore, AWriteThatCannotFinishLeavesWhatWasThereAndNoTemporaryFile) {
    const TempFolder folder;
    const auto path = folder / "data.bin";
    std::filesystem::create_directory(path);
    WriteBytes(path / "inside", kOld);
    EXPECT_THROW(WriteFileAtomically(path, kNew), std::system_error);
    EXPECT_EQ(ReadBytes(path / "inside"), kOld);
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"data.bin"});
}

TEST(FileStore, EachWriterHasItsOwnTemporaryFileAndOnlyThoseCountAsStale) {
    const TempFolder folder;
    const auto path = folder / "save.bin";
    const auto mine = TemporaryPathFor(path);
    EXPECT_NE(TemporaryPathFor(path), mine);
    EXPECT_TRUE(IsTemporaryFor(path, mine));
    const struct {
        const char* name;
        bool stale;
    } cases[] = {
        {"save.bin.tmp", true},     {"save.bin.4242-0.tmp", true}, {"save.bin.1-17.tmp", true},
        {"save.bin", false},        {"save.bin.corrupt", false},   {"save.bin.x-1.tmp", false},
        {"save.bin.12.tmp", false}, {"other.bin.12-1.tmp", false}, {"save.bin.corrupt.tmp", false},
    };
    for (const auto& c : cases) {
        WriteBytes(folder / c.name, kOld);
        EXPECT_EQ(IsTemporaryFor(path, folder / c.name), c.stale) << c.name;
    }
    // What counts as stale is the plain .tmp name and the form digits-digits.tmp after this
    // target's name: three of the nine.
    EXPECT_EQ(RemoveStaleTemporaries(path), 3);
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder / c.name), !c.stale) << c.name;
}

// A writer keeps its temporary name from one write to the next; a file found under it (left by
// a write that could not clean up) is neither overwritten nor in the way.
TEST(FileStore, ATemporaryFileLeftUnderTheWritersNameNeitherStopsNorIsTakenOver) {
    const TempFolder folder;
    const auto path = folder / "save.bin";
    WriteFileAtomically(path, kOld);
    // Every number handed out so far, the writer's own among them.
    const std::string next = TemporaryPathFor(path).filename().string();
    // Takes the number between the last '-' and ".tmp"; the 5 is that dash plus the four
    // characters of the suffix. For save.bin.4242-17.tmp the length is 20 and the dash is at 13,
    // so 20 - 13 - 5 = 2 digits are read: 17.
    const unsigned handedOut = static_cast<unsigned>(
        std::stoul(next.substr(next.rfind('-') + 1, next.size() - next.rfind('-') - 5)));
    std::vector<std::string> left = {"save.bin"};
    // Other tests in the same process may have raised the counter, so the writer's own number is
    // not known here; occupying each number below the next one is sure to hit it.
    for (unsigned n = 0; n < handedOut; ++n) {
        const std::string name =
            "save.bin." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
        WriteBytes(folder / name, kOld);
        left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    WriteFileAtomically(path, kNew);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(Names(folder.path()), left);
    for (const std::string& name : left) {
        if (name == "save.bin") continue;
        EXPECT_EQ(ReadBytes(folder / name), kOld) << name;
    }
}

// What is not a file is refused before it is opened: a pipe would block, a device would never end.
TEST(FileStore, ReadingRefusesWhatIsNotAFileWithoutOpeningIt) {
    const TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_symlink("/dev/zero", folder / "device");
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"pipe", "a pipe"}, {"folder", "a folder"}, {"device", "a device"}};
    for (const auto& c : cases) {
        // The link to /dev/zero is reported as a device, so the check looks at what a link points
        // to.
        test::ExpectRefused<std::system_error>([&] { ReadWholeFile(folder / c.name, 1024); },
                                               {c.kind}, c.name);
    }
}

TEST(FileStore, AFolderLockIsHeldByOneHolderAtATime) {
    const TempFolder folder;
    std::string problem;
    FolderLock first, second;
    ASSERT_EQ(first.Acquire(folder.path(), problem), FolderLock::Result::Locked) << problem;
    EXPECT_TRUE(first.Holds(folder.path()));
    // Busy even though both locks live in the same process.
    EXPECT_EQ(second.Acquire(folder.path(), problem), FolderLock::Result::Busy);
    first.Release();
    EXPECT_EQ(second.Acquire(folder.path(), problem), FolderLock::Result::Locked);
    // second still holds the folder here; first tries another path, which does not exist, and
    // problem must name it.
    EXPECT_EQ(first.Acquire(folder / "missing", problem), FolderLock::Result::Failed);
    EXPECT_NE(problem.find("missing"), std::string::npos) << problem;
}

// A file-size limit stops the write part way, as a full disk would.
TEST(FileStore, AWriteCutShortLeavesTheOldFileAndNoTemporaryFile) {
    const TempFolder folder;
    const auto path = folder / "data.bin";
    WriteBytes(path, kOld);

    bool threw = false;
    std::string message;
    {
        // The inner scope ends the life of the limit before the assertions run and the folder is
        // read back.
        const FileSizeLimit full(4096);
        try {
            WriteFileAtomically(path, kNew);
        } catch (const std::system_error& e) {
            threw = true;
            message = e.what();
        }
    }

    EXPECT_TRUE(threw);
    // The dot after data.bin shows that the message names the temporary file and not the target.
    EXPECT_NE(message.find("data.bin."), std::string::npos) << message;
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"data.bin"});
}

TEST(FileStore, ReadingRefusesAFileAboveTheLimitAndReportsAMissingOne) {
    const TempFolder folder;
    WriteBytes(folder / "big.bin", kNew);
    // The limit is inclusive: a file of exactly that size is read.
    EXPECT_EQ(ReadWholeFile(folder / "big.bin", kNew.size()), kNew);
    EXPECT_THROW(ReadWholeFile(folder / "big.bin", kNew.size() - 1), std::length_error);
    EXPECT_THROW(ReadWholeFile(folder / "none.bin", 10), std::system_error);
}

}  // namespace
}  // namespace vb
