#include "services/Controls.hpp"

#include <system_error>
#include <vector>

#include "platform/Assets.hpp"
#include "platform/Engine.hpp"
#include "platform/InputBindings.hpp"
#include "platform/Log.hpp"
#include "platform/storage/FileStore.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_INPUT_ACTION(Crouch, {Key::LeftShift, Key::RightShift}, {Key::PadB});
VB_INPUT_ACTION(Dash, {Key::Mouse1}, {Key::PadY, Key::PadLeftShoulder, Key::PadLeftTrigger});
VB_INPUT_ACTION(Fire, {Key::Mouse0}, {Key::PadRightShoulder, Key::PadRightTrigger});
VB_INPUT_ACTION(Interact, {Key::E}, {Key::PadA});
VB_INPUT_ACTION(PushPull, {Key::Space}, {Key::PadX});
VB_INPUT_ACTION(Pause, {Key::Escape}, {Key::PadStart, Key::PadBack});

namespace Controls {
namespace {
constexpr std::size_t kMaxBytes = 64u << 10;  // a real file is a few hundred bytes

InputBindings& Running() {
    return Engine::Current().GetSystem<InputBindings>();
}

// A file we cannot read goes aside, numbered as the saves are, so that neither the next save
// nor the next unreadable file loses it.
void SetAside(const std::filesystem::path& path, const std::string& why) {
    std::string kept;
    try {
        kept = ", and the file is kept as " + KeepAside(path, ".corrupt", false).string() + ".";
    } catch (const std::exception&) {
        kept = ".";
    }
    Log::Warning("The controls in " + path.string() + " cannot be read (" + why +
                 "); the keys out of the box are used" + kept);
}

bool& FailureTold() {
    static bool told = false;
    return told;
}
}  // namespace

std::filesystem::path FilePath() {
    return SaveSystem::SavePath().parent_path() / kFileName;
}

void Load() {
    Load(Running());
}

void Load(InputBindings& bindings) {
    const std::filesystem::path path = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    Json j;
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path, kMaxBytes);
        j = Assets::ParseJson(std::string(bytes.begin(), bytes.end()), path.string());
    } catch (const std::exception& e) {
        SetAside(path, e.what());
        return;
    }
    if (!j.is_object() || !j.contains("bindings")) {
        SetAside(path, "it holds no \"bindings\"");
        return;
    }
    std::vector<std::string> problems;
    bindings.FromJson(j["bindings"], problems);
    for (const std::string& p : problems) Log::Warning(path.string() + ": " + p);
}

bool Save() {
    return Save(Running());
}

bool Save(const InputBindings& bindings) {
    const std::filesystem::path path = FilePath();
    const Json j = {{"version", 1}, {"bindings", bindings.ToJson()}};
    const std::string text = j.dump(1) + "\n";
    try {
        std::filesystem::create_directories(path.parent_path());
        WriteFileAtomically(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        if (!FailureTold())
            Log::Warning("The controls cannot be saved to " + path.string() + ": " + e.what() +
                         ". They hold for this game and are tried again at the next change.");
        FailureTold() = true;
        return false;
    }
    FailureTold() = false;
    return true;
}
}  // namespace Controls

}  // namespace vb
