#pragma once
// The resident size that --memory FILE writes, for the soak's check that memory does not grow:
// a line "FRAME KIB" after every `period` frames and after the last one, then "peak KIB", the
// most the process ever held. Read from /proc/self, so it counts what the sanitizers keep too.
// Sampled by frames, not by the clock, so a run is checked however fast it goes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vb {

class MemorySamples {
  public:
    explicit MemorySamples(std::uint64_t period) : period_(period == 0 ? 1 : period) {}
    // The period that gives a run of `frames` about 32 samples (every 60 frames for a run
    // without an end).
    static std::uint64_t PeriodFor(std::uint64_t frames);
    void AfterFrame(std::uint64_t frame);
    // Adds the last frame's sample when the period did not fall on it. Throws
    // std::runtime_error when the file cannot be written.
    void Write(const std::string& path, std::uint64_t lastFrame);

  private:
    std::uint64_t period_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> samples_;  // frame, KiB
};

// The process's resident size now, and the most it has been, in KiB (0 when unknown).
std::uint64_t ResidentKiB();
std::uint64_t PeakResidentKiB();

}  // namespace vb
