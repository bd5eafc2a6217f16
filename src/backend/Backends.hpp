#pragma once
// Picks the backend the command line asks for.
#include <memory>
#include <string>

#include "platform/Engine.hpp"

namespace vb {

struct BackendOptions {
    bool headless = false;
    bool mobile = false;
    bool wantScreenshot = false;  // keep the last frame drawable for --screenshot
};

// Throws std::runtime_error when the window cannot be opened.
std::unique_ptr<Backend> MakeBackend(const BackendOptions& options);

}  // namespace vb
