#pragma once
// Picks the backend the command line asks for.
#include <memory>
#include <string>

#include "platform/Engine.hpp"

namespace vb {

struct BackendOptions {
    bool headless = false;
    bool mobile = false;
    // Keep the last frame drawable for --screenshot (the headless backend
    // starts without drawing: the frame loop turns it on for that frame).
    bool wantScreenshot = false;
    // Every frame counts a sixtieth of a second, however long it took, held to
    // real time: an input script replays in a window (and records) frame for
    // frame as it does headless.
    bool steadyFrames = false;
};

// Throws std::runtime_error when the window cannot be opened.
std::unique_ptr<Backend> MakeBackend(const BackendOptions& options);

}  // namespace vb
