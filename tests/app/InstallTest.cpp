#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vb::test {
namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) { return std::system(command.c_str()); }

// Installs the build into a fresh prefix and runs the installed game from
// elsewhere, with nothing pointing it at the source tree.
TEST(Install, TheInstalledGameRunsOnItsOwnDataAndTheDataCanStillBePointedElsewhere) {
    const fs::path prefix = fs::path(testing::TempDir()) / ("vb-install-" + std::to_string(getpid()));
    fs::remove_all(prefix);
    ASSERT_EQ(Shell("cmake --install " VB_BUILD_DIR " --prefix " + prefix.string() + " > /dev/null"), 0);

    EXPECT_TRUE(fs::is_regular_file(prefix / "bin/vaultbreak"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/vaultbreak/assets/scenes.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/vaultbreak.desktop"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/vaultbreak.svg"));

    const fs::path saves = prefix / "saves";
    const std::string game = "cd / && env -u VAULTBREAK_ASSETS -u DISPLAY " + (prefix / "bin/vaultbreak").string() +
                             " --headless --scene BankEntry_PC --frames 5 --save-dir " + saves.string();
    EXPECT_EQ(Shell(game + " > /dev/null 2>&1"), 0) << game;

    // A data folder without the scene: the game must read it, not its own.
    const fs::path empty = prefix / "no-data";
    fs::create_directories(empty);
    const std::string pointed = "cd / && env VAULTBREAK_ASSETS=" + empty.string() + " " +
                                (prefix / "bin/vaultbreak").string() +
                                " --headless --scene BankEntry_PC --frames 5 --save-dir " + saves.string();
    EXPECT_NE(Shell(pointed + " > /dev/null 2>&1"), 0) << pointed;
    fs::remove_all(prefix);
}

}  // namespace
}  // namespace vb::test
