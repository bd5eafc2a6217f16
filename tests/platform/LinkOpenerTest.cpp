/*
 * Checks which links are accepted and how the program that opens them is started. LinkRefusal
 * gives an empty string for a good link and a reason otherwise; Application::OpenURL only records
 * links in the test world's backend, while StartLinkHandler runs a real program. The last test
 * writes small shell scripts as that program and reads the files they leave, so it needs /bin/sh
 * and /proc.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <fstream>
#include <thread>

#include "LogLines.hpp"
#include "TestWorld.hpp"
#include "platform/LinkOpener.hpp"

namespace vb::test {
namespace {

TEST(Links, OnlyHttpAndHttpsLinksWithAHostAreOpened) {
    for (const char* ok : {"https://example.com", "http://example.com/store?id=7#top",
                           "HTTPS://EXAMPLE.COM/A", "https://example.com:8080/"})
        EXPECT_EQ(LinkRefusal(ok), "") << ok;
    const struct {
        const char* url;
        const char* why;
    } refused[] = {
        {"file:///etc/passwd", "only http and https"},
        {"javascript:alert(1)", "only http and https"},
        {"ftp://example.com", "only http and https"},
        {" https://example.com", "only http and https"},
        {"-https://example.com", "only http and https"},
        {"", "only http and https"},
        {"https://", "no host"},
        {"http:///path", "no host"},
        {"https://example.com/a b", "no spaces or control"},
        {"https://example.com/\n--help", "no spaces or control"},
    };
    // Only a part of each reason is matched. The link with a leading space is expected to fail on
    // its scheme, not on the space.
    for (const auto& r : refused)
        EXPECT_NE(LinkRefusal(r.url).find(r.why), std::string::npos) << r.url;
}

TEST(Links, AHeadlessRunRecordsTheLinksItWouldOpenAndRefusesTheRestWithAWarning) {
    CapturedLog log;
    TestWorld w;
    EXPECT_TRUE(Application::OpenURL("https://example.com/store"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    // The hex escape ends at the bracket, so this is one escape byte followed by "[2J"; the log
    // shows a question mark in its place.
    EXPECT_FALSE(Application::OpenURL("https://example.com/\x1b[2J"));
    EXPECT_EQ(w.backend.OpenedLinks(), std::vector<std::string>{"https://example.com/store"});
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "not opening \"file:///etc/passwd\""), 1);
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "https://example.com/?[2J"), 1)
        << "control characters never reach the log";
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

TEST(Links, TheHandlerGetsTheLinkAsItsOneArgumentWithNoShellInBetween) {
    const auto folder = TestFolder("links");
    const auto handler = folder / "handler";
    const auto out = folder / "args";
    {
        std::ofstream script(handler);
        // Writes the argument count, then each argument on its own line. The rename comes last, so
        // the loop waiting for the final name never finds a half-written file.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << ".part'\nmv '"
               << out.string() << ".part' '" << out.string() << "'\n";
    }
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    // Read by a shell, this would run commands and make a file.
    const std::string url =
        "https://example.com/$(touch${IFS}" + (folder / "ran").string() + ");`id`&x='1'|y";
    ASSERT_TRUE(StartLinkHandler(url, handler.string()));
    // Waits at most 500 times 10 ms, about 5 seconds. If the file never comes, count stays empty
    // and the checks fail instead of hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(folder / "ran"));

    // A descriptor the game holds without close-on-exec does not reach the handler.
    const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    // dup2 leaves close-on-exec off on the copy, so 250 would reach the handler unless it is
    // closed on the way. The high number is easy to tell from the script's own descriptors.
    ASSERT_EQ(::dup2(held, 250), 250);
    const auto fds = folder / "fds";
    {
        // Truncating keeps the file's permissions, so the script stays executable.
        std::ofstream script(handler, std::ios::trunc);
        script << "#!/bin/sh\nls /proc/$$/fd > '" << fds.string() << ".part'\nmv '" << fds.string()
               << ".part' '" << fds.string() << "'\n";
    }
    ASSERT_TRUE(StartLinkHandler("https://example.com", handler.string()));
    for (int i = 0; i < 500 && !std::filesystem::exists(fds); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(250);
    ::close(held);
    std::ifstream listed(fds);
    std::vector<std::string> open;
    for (std::string fd; listed >> fd;) open.push_back(fd);
    // Without this an empty listing would pass the check for 250 without proving anything.
    EXPECT_FALSE(open.empty());
    EXPECT_EQ(std::count(open.begin(), open.end(), "250"), 0) << ::testing::PrintToString(open);

    CapturedLog log;
    EXPECT_FALSE(StartLinkHandler("https://example.com", (folder / "missing").string()));
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "cannot start"), 1);
}

}  // namespace
}  // namespace vb::test
