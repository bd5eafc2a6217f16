/*
 * Checks that an unexpected logged error fails a test and that an expected one does not. A test
 * can't fail on purpose and still pass, so those cases are disabled probes, which a second run of
 * this same executable carries out by name. The real tests then judge that run by its exit status
 * and by the text it printed.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "StrictLog.hpp"
#include "TestWorld.hpp"

namespace vb::test {
namespace {

struct Thrower : Component {
    void OnFrame() override { throw std::runtime_error("the vault door jammed"); }
};

// Run only by the tests below, in a child process, to see how they end.
TEST(DISABLED_StrictLogProbe, AComponentThrows) {
    TestWorld w;
    w.Make("T").AddComponent<Thrower>();
    w.Step();
}

TEST(DISABLED_StrictLogProbe, AComponentThrowsAsExpected) {
    TestWorld w;
    const ExpectLoggedError jammed("vault door jammed");
    w.Make("T").AddComponent<Thrower>();
    // The engine logs the exception and goes on, so three frames give three errors, and the guard
    // counts each of them.
    w.Step(3);
    EXPECT_EQ(jammed.Count(), 3);
}

TEST(DISABLED_StrictLogProbe, AnErrorGoesToTheTestsOwnCapture) {
    const CapturedLog captured;
    TestWorld w;
    w.Make("T").AddComponent<Thrower>();
    w.Step();
}

struct Outcome {
    int status;
    std::string output;
};

Outcome RunProbe(const std::string& name) {
    // The path names this process by its number, because /proc/self, read in the shell that popen
    // starts, would no longer mean the test program.
    const std::string cmd =
        "/proc/" + std::to_string(::getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=DISABLED_StrictLogProbe." + name +
        " 2>&1";
    // If no pipe opens, the status stays -1 and the output empty, so the searches for the error
    // text fail too.
    Outcome out{-1, {}};
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.output.append(buffer.data(), n);
    out.status = ::pclose(pipe);
    return out;
}

TEST(StrictLog, AnErrorTheTestDidNotExpectFailsIt) {
    for (const char* probe : {"AComponentThrows", "AnErrorGoesToTheTestsOwnCapture"}) {
        const Outcome run = RunProbe(probe);
        EXPECT_NE(run.status, 0) << probe << "\n" << run.output;
        EXPECT_NE(run.output.find("did not expect"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("the vault door jammed"), std::string::npos) << run.output;
    }
    const Outcome expected = RunProbe("AComponentThrowsAsExpected");
    EXPECT_EQ(expected.status, 0) << expected.output;
}

TEST(StrictLog, AnExpectedErrorThatNeverCameFailsTheTest) {
    EXPECT_NONFATAL_FAILURE({ const ExpectLoggedError never("no such trouble"); },
                            "expected an error containing \"no such trouble\"");
}

}  // namespace
}  // namespace vb::test
