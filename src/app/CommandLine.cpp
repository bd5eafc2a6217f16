/*
 * Turns the program's arguments into a CommandLine record and tests that its output files can be
 * written. Parse walks the arguments once from left to right, taking a value from the next
 * argument where a flag needs one, and throws std::invalid_argument at the first thing it can't
 * accept. It touches no file, so CheckOutputs is a separate call, to be made on the parsed record
 * before the run. An empty path or an unset optional stands for a flag that was not given.
 */
#include "app/CommandLine.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/storage/FileStore.hpp"

namespace vb {

const char* CommandLine::Usage() {
    return "usage: vaultbreak [--platform pc|mobile] [--scene NAME] [--headless] [--frames N]\n"
           "                  [--seed N] [--input FILE] [--record FILE] [--dump FILE]\n"
           "                  [--screenshot FILE] [--save-dir DIR] [--monkey SEED]\n"
           "                  [--timings FILE] [--memory FILE] [--invulnerable]\n"
           "  --platform     pc (keyboard and mouse, the default) or mobile (on-screen controls)\n"
           "  --scene        the scene to start in\n"
           "  --headless     no window and no sound (tests, replays)\n"
           "  --frames       stop after N frames; 0 loads the scene and runs none\n"
           "                 (a headless run without it runs 600)\n"
           "  --seed         seed of the random draws, so a run repeats\n"
           "  --input        play an input script, frame by frame\n"
           "  --record       write the input of this run as an input script\n"
           "  --dump         write every object and its fields as JSON at the end\n"
           "  --screenshot   write a PNG of the last frame at the end\n"
           "  --save-dir     the folder of the save file\n"
           "  --monkey       random input from SEED, a few events a frame, through every\n"
           "                 scene (quitting starts the first scene again), for soaking;\n"
           "                 a game stopped 30 s with nothing on screen to end it fails (exit 3)\n"
           "  --timings      write the moments the run started, loaded its scene, drew the\n"
           "                 first frame of each scene and took a press (for the benchmarks)\n"
           "  --memory       write the resident memory size about 32 times over the run, and\n"
           "                 its peak, at the end (for soaking)\n"
           "  --invulnerable debug: nothing hurts the player; every other rule holds\n";
}

namespace {
// Digits only: no sign, no space, no base prefix (strtoull would take " -1" as 2^64 - 1).
std::uint64_t Number(const std::string& flag, const std::string& value) {
    std::uint64_t n = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, n);
    // Both ends matter: "12x" parses as 12 but stops at the x, and 18446744073709551616 (2^64) is
    // all digits but comes back as out of range. Either one is refused rather than cut short or
    // wrapped.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
        error != std::errc{} || stop != end)
        throw std::invalid_argument(flag + " takes a whole number, not \"" + value + "\"");
    return n;
}

// Opens the file for writing the way the run's end will, without truncating
// it, and takes away again a file made only to try. A folder, a pipe or a
// device is refused without opening it: opening a pipe waits for a reader.
void CheckWritable(const std::string& flag, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const std::string kind = NonFileKind(path); !kind.empty())
        throw std::runtime_error(flag + " " + path + ": is " + kind + ", not a file");
    // Asked before the open, because opening in append mode creates a missing file; afterwards
    // there would be no telling a file made here from one that holds the user's data.
    const bool existed = fs::exists(path, ec);
    std::ofstream out(path, std::ios::app);
    // Read straight after the open, since building the message makes other library calls that may
    // change errno.
    const int why = errno;
    if (!out) throw std::runtime_error(flag + " " + path + ": cannot be written (" + std::strerror(why) + ")");
    out.close();
    if (!existed) fs::remove(path, ec);
}
}  // namespace

// Stops at the first path that fails, so one call reports one flag. A new output flag needs its
// own line here; the input script and the save folder are not tested.
void CommandLine::CheckOutputs() const {
    if (!record.empty()) CheckWritable("--record", record);
    if (!dump.empty()) CheckWritable("--dump", dump);
    if (!screenshot.empty()) CheckWritable("--screenshot", screenshot);
    if (!timings.empty()) CheckWritable("--timings", timings);
    if (!memory.empty()) CheckWritable("--memory", memory);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Moves i onto the value, so the loop's own step lands on the next flag: with "--scene
        // Vault --headless", i goes from 0 to 1 here and to 2 in the loop. The flag reference was
        // bound before that and still names "--scene" in messages. A value with a single dash gets
        // through, so "--seed -1" is refused by Number instead.
        const auto value = [&]() -> const std::string& {
            // "--scene --headless" forgot the scene: the next flag is not its name.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--"))
                throw std::invalid_argument(flag + " needs a value");
            return args[++i];
        };
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a wrong flag later in the line still throws.
            c.help = true;
        } else if (flag == "--headless") {
            c.headless = true;
        } else if (flag == "--platform") {
            const std::string& p = value();
            if (p != "pc" && p != "mobile")
                throw std::invalid_argument("--platform is pc or mobile, not \"" + p + "\"");
            c.mobile = p == "mobile";
        } else if (flag == "--scene") {
            c.scene = value();
        } else if (flag == "--frames") {
            // Kept as an optional so that an explicit 0 (load the scene, run nothing) differs from
            // no flag at all. When a flag is repeated, the last value wins.
            c.frames = Number(flag, value());
        } else if (flag == "--seed") {
            c.seed = Number(flag, value());
        } else if (flag == "--input") {
            c.input = value();
        } else if (flag == "--record") {
            c.record = value();
        } else if (flag == "--dump") {
            c.dump = value();
        } else if (flag == "--screenshot") {
            c.screenshot = value();
        } else if (flag == "--save-dir") {
            c.saveDir = value();
        } else if (flag == "--timings") {
            c.timings = value();
        } else if (flag == "--memory") {
            c.memory = value();
        } else if (flag == "--invulnerable") {
            c.invulnerable = true;
        } else if (flag == "--monkey") {
            c.monkey = Number(flag, value());
        } else {
            throw std::invalid_argument("unknown flag \"" + flag + "\"");
        }
    }
    return c;
}

}  // namespace vb
