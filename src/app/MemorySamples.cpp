/*
 * Samples the process's resident memory from /proc/self as frames go by and writes the list with
 * the peak at the end. AfterFrame only gathers in memory; Write adds a closing sample if needed
 * and makes the file.
 */
#include "app/MemorySamples.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace vb {

namespace {
// A "Name:   1234 kB" line of /proc/self/status.
std::uint64_t StatusKiB(const std::string& name) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        // The colon keeps a longer field name with the same beginning from matching.
        if (line.rfind(name + ":", 0) != 0) continue;
        return std::stoull(line.substr(name.size() + 1));
    }
    return 0;
}
}  // namespace

std::uint64_t ResidentKiB() {
    // statm's second number is the resident pages: cheaper than parsing status every sample.
    std::ifstream in("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

std::uint64_t PeakResidentKiB() {
    return StatusKiB("VmHWM");
}

std::uint64_t MemorySamples::PeriodFor(std::uint64_t frames) {
    // 600 frames give 600 / 32 = 18. Under 32 frames the division gives 0, which AfterFrame could
    // not divide by, so the period is at least 1.
    return frames == 0 ? 60 : std::max<std::uint64_t>(1, frames / 32);
}

void MemorySamples::AfterFrame(std::uint64_t frame) {
    if (frame % period_ == 0) samples_.emplace_back(frame, ResidentKiB());
}

void MemorySamples::Write(const std::string& path, std::uint64_t lastFrame) {
    if (path.empty()) return;
    if (samples_.empty() || samples_.back().first != lastFrame)
        samples_.emplace_back(lastFrame, ResidentKiB());
    std::ofstream out(path);
    for (const auto& [frame, kib] : samples_) out << frame << ' ' << kib << '\n';
    out << "peak " << PeakResidentKiB() << '\n';
    if (!out) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace vb
