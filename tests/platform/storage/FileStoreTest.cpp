#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <system_error>

#include "platform/storage/FileStore.hpp"
#include "platform/storage/TempFolder.hpp"

namespace vb {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

const std::vector<std::uint8_t> kOld(100, 0x11);
const std::vector<std::uint8_t> kNew(64 * 1024, 0x22);

TEST(FileStore, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    const TempFolder folder;
    const auto path = folder / "data.bin";
    WriteBytes(path, kNew);
    WriteFileAtomically(path, kOld);
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(path)));
}

// A folder where the temporary file must go: opening it fails even for root.
TEST(FileStore, AWriteThatCannotStartLeavesTheOldFile) {
    const TempFolder folder;
    const auto path = folder / "data.bin";
    WriteBytes(path, kOld);
    std::filesystem::create_directory(TemporaryPathFor(path));
    EXPECT_THROW(WriteFileAtomically(path, kNew), std::system_error);
    EXPECT_EQ(ReadBytes(path), kOld);
}

// A file-size limit stops the write part way, as a full disk would.
TEST(FileStore, AWriteCutShortLeavesTheOldFileAndNoTemporaryFile) {
    const TempFolder folder;
    const auto path = folder / "data.bin";
    WriteBytes(path, kOld);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    std::string message;
    try {
        WriteFileAtomically(path, kNew);
    } catch (const std::system_error& e) {
        threw = true;
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(threw);
    EXPECT_NE(message.find("data.bin.tmp"), std::string::npos) << message;
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(path)));
}

TEST(FileStore, ReadingRefusesAFileAboveTheLimitAndReportsAMissingOne) {
    const TempFolder folder;
    WriteBytes(folder / "big.bin", kNew);
    EXPECT_EQ(ReadWholeFile(folder / "big.bin", kNew.size()), kNew);
    EXPECT_THROW(ReadWholeFile(folder / "big.bin", kNew.size() - 1), std::length_error);
    EXPECT_THROW(ReadWholeFile(folder / "none.bin", 10), std::system_error);
}

}  // namespace
}  // namespace vb
