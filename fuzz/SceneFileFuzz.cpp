// Feeds arbitrary bytes to the two text formats a player or a modder hands the game: scene files
// and input scripts. Each may refuse its input, but only with its own error (one message naming
// the file); anything else that escapes, and every sanitizer report, is a finding. A scene that
// loads runs a few frames, so what it holds reaches the physics and the navigation.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Assets.hpp"
#include "platform/Engine.hpp"
#include "platform/InputScript.hpp"
#include "platform/SceneFile.hpp"

namespace {

// The scene goes through a real file, as the game reads it: into an overlay folder over the
// game's own assets, so that it may use their templates and layers.
std::filesystem::path Overlay() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path f = base / ("vb-scene-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f / "scenes");
        vb::Assets::PushOverlay(f);
        return f;
    }();
    return folder;
}

vb::Engine& TheEngine() {
    static vb::Engine engine(vb::EngineConfig{1, false});
    return engine;
}

void WriteScene(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = Overlay() / "scenes" / "Fuzzed.json";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The asset cache goes by the file's time, which a quick rewrite may not change.
    static auto stamp = std::filesystem::file_time_type::clock::now();
    stamp += std::chrono::seconds(1);
    std::filesystem::last_write_time(path, stamp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        vb::InputScript::Parse(text, "fuzzed.txt");
    } catch (const std::runtime_error&) {
    }

    vb::Engine& engine = TheEngine();
    WriteScene(data, size);
    try {
        engine.LoadSceneNow("Fuzzed");
    } catch (const vb::SceneError&) {
        return 0;
    }
    // A few frames: bodies reach the physics and agents the crowd at the first steps.
    for (int frame = 0; frame < 3; ++frame) engine.Frame(1.0 / 60.0);
    return 0;
}
