#pragma once
// The one seedable generator of random draws, so tests and replays repeat.
#include <cstdint>
#include <random>

namespace vb {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Uniform in [lo, hi): the upper bound is excluded; lo when hi <= lo.
    static int Range(int lo, int hi);
    // Uniform in [lo, hi]: both bounds included.
    static float Range(float lo, float hi);
    // Uniform in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }

    static std::mt19937_64& Generator();
};

}  // namespace vb
