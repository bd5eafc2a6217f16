#include "platform/LinkOpener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"

extern char** environ;

namespace vb {
namespace {

// A link as it may appear in a log line: control characters shown as '?'.
std::string Printable(std::string_view url) {
    // Cut to 200 characters, so a huge link cannot flood the log.
    std::string out(url.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

// Lowers s but not prefix, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapFinished() {
    std::erase_if(Children(), [](pid_t pid) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child runs, its id once it has ended, and -1 on
        // an error; the last two both drop the entry.
        return ::waitpid(pid, &status, WNOHANG) != 0;  // done, or not ours any more
    });
}

}  // namespace

std::string LinkRefusal(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return "only http and https links are opened";
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return "a link holds no spaces or control characters";
    // The host ends at the first '/', '?' or '#'. Without one, npos minus rest is still longer
    // than what is left, and substr stops at the end.
    const std::string_view host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    if (host.empty() || host.front() == '@' || host.front() == ':') return "the link names no host";
    return {};
}

bool StartLinkHandler(const std::string& url, const std::string& handler) {
    ReapFinished();
    std::vector<char*> argv = {const_cast<char*>(handler.c_str()), const_cast<char*>(url.c_str()),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The handler reads nothing of the game's input, and inherits none of its descriptors
    // (the save folder's lock, the window's and the sound's connections, files the libraries
    // opened without close-on-exec): only the standard output and error stay.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int failed =
        ::posix_spawnp(&pid, handler.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        Log::Warning("cannot start " + handler + " to open " + Printable(url) + ": " +
                     std::strerror(failed));
        return false;
    }
    Children().push_back(pid);
    return true;
}

bool Backend::OpenLink(const std::string& url) {
    return StartLinkHandler(url);
}

bool Application::OpenURL(const std::string& url) {
    if (const std::string why = LinkRefusal(url); !why.empty()) {
        Log::Warning("not opening \"" + Printable(url) + "\": " + why);
        return false;
    }
    Backend* backend = Engine::Current().backend();
    // Without a backend nothing is opened and the answer is false.
    return backend && backend->OpenLink(url);
}

}  // namespace vb
