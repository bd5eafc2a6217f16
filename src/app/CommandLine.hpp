#pragma once
// The flags of the vaultbreak executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vb {

struct CommandLine {
    bool mobile = false;
    std::string scene;
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::optional<std::uint64_t> seed;
    std::string input;
    std::string record;
    std::string dump;
    std::string screenshot;
    std::string saveDir;
    std::optional<std::uint64_t> monkey;  // the seed of the random input
    std::string timings;
    std::string memory;  // where to write the resident size, sampled by frames
    bool invulnerable = false;  // debug: nothing hurts the player
    bool help = false;

    // Throws std::invalid_argument with a message for a wrong flag or value.
    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();

    // Throws std::runtime_error when --record, --dump, --screenshot, --timings or --memory
    // names a file that cannot be written, so a long run is not lost at its end.
    void CheckOutputs() const;
};

}  // namespace vb
