#pragma once
// The line view of a dialogue runner: shows the speaker's name in
// `_speakerText` and reveals the line in `_lineText` letter by letter,
// `lettersPerSecond` of game time (0 shows it whole at once). AdvanceLine()
// (bound to a button, or called on a key) first completes a line still
// being revealed; on a line fully shown it asks the runner for the next
// one. The reveal steps in the view's OnFrame, so it holds while the game
// clock is stopped; the texts always hold what is drawn. It never starts or
// ends a dialogue by itself and never shows or hides its panel. A line may
// name an action's keys, "{Dash}" (localisation/KeyLabels.hpp): it shows the
// keys bound when the line starts.
#include <functional>
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/dialogue/DialogueFile.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

class LineView : public Component {
  public:
    Ref<Text> _speakerText;
    Ref<Text> _lineText;
    float lettersPerSecond = 40.0f;
    // Letters of the line shown so far, for the dump.
    int visibleLetters = 0;

    void Describe(Fields& f) override {
        f("_speakerText", _speakerText)("_lineText", _lineText)(
            "lettersPerSecond", lettersPerSecond)("visibleLetters", visibleLetters);
        f.Operation("AdvanceLine", &LineView::AdvanceLine);
    }

    // Called by the runner: shows a line; `finished` moves the dialogue on.
    void RunLine(const DialogueLine& line, std::function<void()> finished);
    void Clear();
    void AdvanceLine();
    bool IsRevealing() const { return visibleLetters < Letters(); }
    bool HasLine() const { return static_cast<bool>(finished_); }

    void OnFrame() override;

  private:
    int Letters() const { return static_cast<int>(starts_.size()); }
    void Reveal(int letters);

    std::string line_;
    std::vector<std::size_t> starts_;  // byte offset of each letter
    float elapsed_ = 0.0f;
    std::function<void()> finished_;
};

}  // namespace vb
