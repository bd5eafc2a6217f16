/*
 * Turns the active scene's floor code and the save into one locale key and puts it in the text, on
 * activation and on each frame. No progress is kept here, so a flag set in the save moves the line
 * on at the next update.
 */
#include "session/NextGoal.hpp"

#include <variant>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/SaveSystem.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

VB_COMPONENT(NextGoal);

namespace {
bool SaveData::*FlagNamed(std::string_view name) {
    for (const SaveData::Field& field : SaveData::Fields())
        if (field.name == name)
            if (const auto* flag = std::get_if<bool SaveData::*>(&field.member)) return *flag;
    return nullptr;
}
}  // namespace

void GoalLine::Describe(Fields& f) {
    f("floor", floor)("until", until)("key", key);
    f.Check("until", until.empty() || FlagNamed(until) != nullptr, "a flag of the save, or \"\"");
    f.Check("floor", SceneCatalogue::Find(floor) != nullptr, "a progress code, 1 to 10");
}

std::string NextGoal::KeyFor(const std::vector<GoalLine>& lines, int floor, const SaveData& save) {
    for (const GoalLine& line : lines) {
        if (line.floor != floor) continue;
        // A name that matches no bool field gives null, so this line shows at once and the floor's
        // later lines are never reached.
        bool SaveData::*flag = FlagNamed(line.until);
        if (!flag || !(save.*flag)) return line.key;
    }
    return {};
}

void NextGoal::Show() {
    if (!_goalText) _goalText = GetComponent<Text>();
    Text* text = _goalText.Get();
    if (!text) return;
    // A scene without a progress code counts as floor 0, outside the valid 1 to 10, so the text is
    // emptied.
    const int floor = SceneCatalogue::CodeOf(Scenes::ActiveName()).value_or(0);
    const std::string key = KeyFor(lines, floor, SaveSystem::LocalData());
    if (key.empty()) {
        if (!text->text.empty() || !text->localisationKey.empty()) text->SetText("");
    } else if (text->localisationKey != key) {
        text->SetLocalisationKey(key);
    }
}

}  // namespace vb
