#include "app/SoftLockWatch.hpp"

#include "platform/ClockStops.hpp"

namespace vb {

bool SoftLockWatch::Check(std::uint64_t frame) {
    if (Stuck()) return true;
    const auto& stops = engine_.GetSystem<ClockStops>();
    // More than the limit, not a rounding of it: the frame after the 30th second.
    if (stops.StoppedWithNoWayOut() <= kSeconds + 1e-6) return false;
    std::string held;
    for (const std::string& reason : stops.Reasons()) held += (held.empty() ? "" : ", ") + reason;
    message_ = "soft-lock at frame " + std::to_string(frame) + " in " + engine_.ActiveScene().Name() +
               ": the game clock has stood at 0 for " + std::to_string(static_cast<int>(kSeconds)) +
               " s with nothing on the screen to end it (held by " +
               (held.empty() ? std::string("no one") : held) + ")";
    return true;
}

}  // namespace vb
