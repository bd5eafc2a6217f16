#pragma once
// Where to go next: one line, on the pause panel, of what the floor wants of
// the player now, read off the save. The scene lists the lines: for each
// floor (its progress code), in order, a text and the save flag it waits
// for; the first line of the floor being played whose flag is not set yet
// (or that waits for none) shows, in the player's language. The DJ's advice,
// in short: "Find the key upstairs" until the key is taken, then "Open the
// padlocked door", and so on.
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

class SaveData;

struct GoalLine {
    int floor = 0;      // progress code
    std::string until;  // a flag of the save, or "" for the floor's last word
    std::string key;    // the locale table's entry

    void Describe(Fields& f);
};

class NextGoal : public Component {
  public:
    Ref<Text> _goalText;  // the one on the same object unless the scene names another
    std::vector<GoalLine> lines;

    void Describe(Fields& f) override { f("_goalText", _goalText)("lines", lines); }
    void OnActivated() override { Show(); }
    void OnFrame() override { Show(); }

    // The entry for the floor and the save; "" when the floor has no line.
    static std::string KeyFor(const std::vector<GoalLine>& lines, int floor, const SaveData& save);

  private:
    void Show();
};

}  // namespace vb
