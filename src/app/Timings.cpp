/*
 * Gathers named moments in memory and writes them in one go, so no file is touched while frames
 * are being timed. BeforeFrame has to come first in a frame, because Input and AfterFrame use the
 * start time and the scene name it stores.
 */
#include "app/Timings.hpp"

#include <fstream>
#include <stdexcept>

#include "platform/Engine.hpp"
#include "platform/Input.hpp"

namespace vb {

void Timings::Mark(std::string what) {
    marks_.emplace_back(std::move(what), std::chrono::steady_clock::now().time_since_epoch());
}

void Timings::BeforeFrame(Engine& engine) {
    frameStart_ = std::chrono::steady_clock::now().time_since_epoch();
    // A load waits for the end of the frame: the scene active now is the one this frame draws.
    scene_ = engine.ActiveScene().Name();
}

void Timings::AfterFrame() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    if (++frames_ == 1) marks_.emplace_back("first-frame", now);
    // The insertion succeeds only for a name not yet in the set, so coming back to a scene adds no
    // second mark.
    if (drawn_.insert(scene_).second) marks_.emplace_back("drawn:" + scene_, now);
}

void Timings::Input(const InputState& in, std::uint64_t frame) {
    bool pressed = !in.TouchEvents().empty();
    for (std::size_t k = 1; k < static_cast<std::size_t>(Key::Count) && !pressed; ++k)
        pressed = in.WentDown(static_cast<Key>(k));
    // Stamped with the frame's start rather than the present moment, so the time spent on feeds
    // before this one is not hidden.
    if (pressed) marks_.emplace_back("input:" + std::to_string(frame), frameStart_);
}

void Timings::Write(const std::string& path) const {
    if (path.empty()) return;
    std::ofstream out(path);
    for (const auto& [what, at] : marks_)
        out << what << ' ' << std::chrono::duration_cast<std::chrono::nanoseconds>(at).count()
            << '\n';
    if (!out) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace vb
