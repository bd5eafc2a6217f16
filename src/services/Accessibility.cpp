/*
 * Holds the accessibility choices and passes them on. Every setter, and each Next method through
 * its setter, ends in Changed, which applies the values to the drawing and then writes the file.
 * Load resets, reads the entries through FromJson and applies them without writing. The name
 * tables serve both directions, so that ToJson writes what FromJson accepts.
 */
#include "services/Accessibility.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/render/RenderSystem.hpp"
#include "platform/ui/UISystem.hpp"

namespace vb {

// It joins no phase of the frame: it hands its values to the drawing as they change.
VB_SYSTEM(Accessibility, 5);

namespace {
// These texts are what the file holds, so a renamed one makes entries already written unusable.
// The first pair is also NameOf's fallback.
constexpr std::pair<ShakeSetting, const char*> kShakeNames[] = {
    {ShakeSetting::Full, "full"}, {ShakeSetting::Reduced, "reduced"}, {ShakeSetting::Off, "off"}};
constexpr std::pair<CrouchMode, const char*> kCrouchNames[] = {{CrouchMode::Hold, "hold"},
                                                               {CrouchMode::Toggle, "toggle"}};

template <class E, std::size_t N>
const char* NameOf(E value, const std::pair<E, const char*> (&names)[N]) {
    for (const auto& [v, name] : names)
        if (v == value) return name;
    return names[0].second;
}

template <class E, std::size_t N>
bool ReadName(const Json& j, E& value, const std::pair<E, const char*> (&names)[N]) {
    // The value is written only on a match, so a caller keeps its old setting when this returns
    // false.
    if (!j.is_string()) return false;
    for (const auto& [v, name] : names)
        if (j.get<std::string>() == name) {
            value = v;
            return true;
        }
    return false;
}
}  // namespace

Accessibility::Accessibility(Engine& engine)
    : System(engine),
      file_(kFileName, "settings", "the settings out of the box are used") {}

Accessibility& Accessibility::Get() {
    return Engine::Current().GetSystem<Accessibility>();
}

float Accessibility::ShakeScale() const {
    switch (shake_) {
        case ShakeSetting::Full:
            return 1.0f;
        case ShakeSetting::Reduced:
            return kReducedShake;
        case ShakeSetting::Off:
            return 0.0f;
    }
    return 1.0f;
}

Accessibility::Tint Accessibility::HitTint(Color flash, float seconds) const {
    if (flashes_) return {flash, seconds};
    // Pure red becomes (1, 0.5, 0.5), and a hit of 0.1 seconds is held for 0.4, while one of 0.6
    // keeps its 0.6.
    return {Color::Lerp(Color::White(), flash, 0.5f), std::max(seconds, kSteadyHold)};
}

void Accessibility::SetShake(ShakeSetting shake) {
    shake_ = shake;
    Changed();
}

void Accessibility::SetFlashes(bool on) {
    flashes_ = on;
    Changed();
}

void Accessibility::SetColourSafe(bool on) {
    colourSafe_ = on;
    Changed();
}

void Accessibility::SetTextSize(int percent) {
    // Any number lands on a listed size: 130 is 30, 5 and 20 away from the three, so 125 is taken,
    // and 300 ends at 150.
    int best = kTextSizes[0];
    for (const int size : kTextSizes)
        if (std::abs(size - percent) < std::abs(best - percent)) best = size;
    textSize_ = best;
    Changed();
}

void Accessibility::SetCrouch(CrouchMode mode) {
    crouch_ = mode;
    Changed();
}

void Accessibility::NextShake() {
    // Counts on the enum's order and its three values: Off is 2, and (2 + 1) % 3 is 0, which is
    // Full. A new value needs the 3 raised.
    SetShake(static_cast<ShakeSetting>((static_cast<int>(shake_) + 1) % 3));
}

CrouchMode Accessibility::Crouch() const {
    if (crouch_) return *crouch_;
    return engine_.config().isMobile ? CrouchMode::Toggle : CrouchMode::Hold;
}

void Accessibility::NextCrouch() {
    // Starts from the mode in force, so a first press on the phone goes from toggle to hold, and
    // from then on the choice is the player's own.
    SetCrouch(CrouchToggles() ? CrouchMode::Hold : CrouchMode::Toggle);
}

void Accessibility::NextTextSize() {
    std::size_t i = 0;
    while (i < kTextSizes.size() && kTextSizes[i] != textSize_) ++i;
    SetTextSize(kTextSizes[(i + 1) % kTextSizes.size()]);
}

void Accessibility::Changed() {
    // The new value takes effect even when the file cannot be written, as Save's result is not
    // used.
    Apply();
    Save();
}

void Accessibility::Apply() {
    engine_.GetSystem<RenderSystem>().SetPalette(colourSafe_ ? std::string(kColourSafePalette)
                                                             : std::string());
    engine_.GetSystem<UISystem>().SetTextScale(static_cast<float>(textSize_) / 100.0f);
}

void Accessibility::Reset() {
    shake_ = ShakeSetting::Full;
    flashes_ = true;
    colourSafe_ = false;
    textSize_ = 100;
    // Emptied rather than set to a mode, so that Crouch falls back to the build's own.
    crouch_.reset();
    Apply();
}

Json Accessibility::ToJson() const {
    // The crouch entry is null until the player chooses, so a file carried to the other build
    // still gets that build's way.
    return {{"version", 1},
            {"screenShake", NameOf(shake_, kShakeNames)},
            {"flashes", flashes_},
            {"colourSafePalette", colourSafe_},
            {"textSize", textSize_},
            {"crouch", crouch_ ? Json(NameOf(*crouch_, kCrouchNames)) : Json()}};
}

void Accessibility::FromJson(const Json& j, std::vector<std::string>& problems) {
    const auto bad = [&](const char* key, const char* expected) {
        problems.push_back(std::string("\"") + key + "\": expected " + expected +
                           "; the setting out of the box is kept");
    };
    if (j.contains("screenShake") && !ReadName(j["screenShake"], shake_, kShakeNames))
        bad("screenShake", "\"full\", \"reduced\" or \"off\"");
    if (j.contains("flashes")) {
        if (j["flashes"].is_boolean()) flashes_ = j["flashes"].get<bool>();
        else bad("flashes", "true or false");
    }
    if (j.contains("colourSafePalette")) {
        if (j["colourSafePalette"].is_boolean()) colourSafe_ = j["colourSafePalette"].get<bool>();
        else bad("colourSafePalette", "true or false");
    }
    if (j.contains("textSize")) {
        const Json& t = j["textSize"];
        bool known = false;
        // Only whole numbers that match a listed size pass, so 110 is refused here, though
        // SetTextSize would take it as 100.
        if (t.is_number_integer())
            for (const int size : kTextSizes) known = known || t.get<long long>() == size;
        if (known) textSize_ = t.get<int>();
        else bad("textSize", "100, 125 or 150");
    }
    // A null is ToJson's mark for no choice, not a mistake.
    if (j.contains("crouch") && !j["crouch"].is_null()) {
        CrouchMode mode = CrouchMode::Hold;
        if (ReadName(j["crouch"], mode, kCrouchNames)) crouch_ = mode;
        else bad("crouch", "\"hold\" or \"toggle\"");
    }
    Apply();
}

void Accessibility::Load() {
    // Entries missing from the file must show the defaults, not values from before this call.
    Reset();
    file_.Load([this](const Json& j, std::vector<std::string>& problems) { FromJson(j, problems); });
}

bool Accessibility::Save() {
    return file_.Loaded() && file_.Write(ToJson());
}

}  // namespace vb
