#pragma once
// Opening a link with the system's handler (the store page, the credits'
// web site). Application::OpenURL checks the link, then hands it to the
// backend: the window's backend starts the handler, the headless one only
// records the call. Only http and https links with a host are opened;
// anything else (files, scripts, other schemes, spaces or control
// characters) is refused with a warning naming why. The handler is started
// directly with the link as its one argument, never through a shell, so
// nothing in a link is ever read as a command. It runs whenever it is
// called and never waits for the handler.
#include <string>
#include <string_view>

namespace vb {

// Why a link may not be opened, or "" when it may.
std::string LinkRefusal(std::string_view url);

// Starts `handler` (found on PATH unless it holds a '/') with `url` as its
// only argument and returns at once; false, with a warning, when it cannot
// be started. Children that have finished are reaped on the next call.
bool StartLinkHandler(const std::string& url, const std::string& handler = "xdg-open");

}  // namespace vb
