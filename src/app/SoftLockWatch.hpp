#pragma once
// The soft-lock watch of the monkey's runs (--monkey, and so the soak): a game
// whose clock has stood at 0 for 30 s of frames with nothing on the screen the
// player could end (no panel, no cutscene playing, no transition; see
// platform/ClockStops.hpp) is stuck, and the run fails there, saying what
// held the clock.
#include <cstdint>
#include <string>

#include "platform/Engine.hpp"

namespace vb {

class SoftLockWatch {
  public:
    static constexpr double kSeconds = 30.0;
    // What the executable exits with on a soft-lock.
    static constexpr int kExitCode = 3;

    explicit SoftLockWatch(Engine& engine) : engine_(engine) {}

    // After each frame: true from the frame the game is found stuck on.
    bool Check(std::uint64_t frame);
    bool Stuck() const { return !message_.empty(); }
    // "soft-lock at frame N in SCENE: ... (held by REASON (HOLDER), ...)"
    const std::string& Message() const { return message_; }

  private:
    Engine& engine_;
    std::string message_;
};

}  // namespace vb
