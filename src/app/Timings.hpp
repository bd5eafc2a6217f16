#pragma once
// The moments of a run that --timings FILE writes, for the benchmarks that time the game from
// outside (bench/StartupBench, bench/ProcessBench). Each is a line "what nanoseconds", read
// on the steady clock, which on Linux is the system's monotonic clock: the process that
// started the game reads them against its own clock.
//
//   main                  the process reached main
//   load-start, load-end  around the load of the first scene
//   first-frame           after the first frame
//   drawn:SCENE           after the first frame of each scene (the first time only; the
//                         frame that loads another scene still draws its own)
//   input:N               at the start of frame N, whose input held a press (a key, a mouse
//                         button or a touch)
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vb {

class Engine;
class InputState;

class Timings {
  public:
    void Mark(std::string what);
    void BeforeFrame(Engine& engine);
    void AfterFrame();
    // An input feed of the engine, after those that press anything: sees what the frame holds.
    void Input(const InputState& in, std::uint64_t frame);
    // Throws std::runtime_error when the file cannot be written.
    void Write(const std::string& path) const;

  private:
    std::vector<std::pair<std::string, std::chrono::steady_clock::duration>> marks_;
    std::chrono::steady_clock::duration frameStart_{};
    std::string scene_;
    std::set<std::string> drawn_;
    std::uint64_t frames_ = 0;
};

}  // namespace vb
