#include "services/Controls.hpp"

#include <vector>

#include "platform/Assets.hpp"
#include "platform/Engine.hpp"
#include "platform/InputBindings.hpp"
#include "platform/Log.hpp"
#include "services/SettingsFile.hpp"

namespace vb {

// The first controller button is the one the controls page shows and changes.
VB_INPUT_ACTION(Crouch, {Key::LeftShift, Key::RightShift}, {Key::PadB});
VB_INPUT_ACTION(Dash, {Key::Mouse1}, {Key::PadLeftTrigger, Key::PadLeftShoulder, Key::PadY});
VB_INPUT_ACTION(Fire, {Key::Mouse0}, {Key::PadRightTrigger, Key::PadRightShoulder});
VB_INPUT_ACTION(Interact, {Key::E}, {Key::PadA});
VB_INPUT_ACTION(PushPull, {Key::Space}, {Key::PadX});
VB_INPUT_ACTION(Pause, {Key::Escape}, {Key::PadStart, Key::PadBack});

namespace Controls {
namespace {
InputBindings& Running() {
    return Engine::Current().GetSystem<InputBindings>();
}

// What the file has told (a write that failed) is the running engine's, like the save's.
struct ControlsFile {
    SettingsFile file{kFileName, "controls", "the keys out of the box are used"};
};

SettingsFile& File() {
    return Engine::Current().Kept<ControlsFile>().file;
}
}  // namespace

std::filesystem::path FilePath() {
    return File().Path();
}

void Load() {
    Load(Running());
}

void Load(InputBindings& bindings) {
    const std::optional<Json> j = File().Read();
    if (!j) return;
    if (!j->contains("bindings")) {
        File().KeepAside("it holds no \"bindings\"");
        return;
    }
    std::vector<std::string> problems;
    bindings.FromJson((*j)["bindings"], problems);
    // Files from before the controller could be rebound have no "pad".
    if (j->contains("pad")) bindings.PadFromJson((*j)["pad"], problems);
    for (const std::string& p : problems) Log::Warning(FilePath().string() + ": " + p);
}

bool Save() {
    return Save(Running());
}

bool Save(const InputBindings& bindings) {
    return File().Write(
        {{"version", 1}, {"bindings", bindings.ToJson()}, {"pad", bindings.PadToJson()}});
}
}  // namespace Controls

}  // namespace vb
