#pragma once
// The executable's frames: as many as --frames asks (0 runs none), 600 for a
// headless run that does not say, else until the player quits. A headless run
// with --screenshot draws only the frame it writes: drawing every frame in
// software would cost far more than the run itself.
#include <cstdint>
#include <functional>

#include "app/CommandLine.hpp"
#include "app/Timings.hpp"
#include "platform/Engine.hpp"

namespace vb {

constexpr std::uint64_t kHeadlessFrames = 600;

// Returns how many frames ran. When the game asks to quit, `afterQuit` (if
// given) may take the request back and go on: true keeps the frames running.
// `afterFrame` (if given) is told the number of each frame once it is drawn, and `timings` (if
// given) marks the frames' moments.
std::uint64_t RunFrames(Engine& engine, Backend& backend, const CommandLine& cl,
                        const std::function<bool()>& afterQuit = {},
                        const std::function<void(std::uint64_t)>& afterFrame = {},
                        Timings* timings = nullptr);

}  // namespace vb
