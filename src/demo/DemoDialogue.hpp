#pragma once
// Demo: a conversation in the selected language. T or the Talk button opens
// the panel and starts the node "Demo_<language>_Demo"; E or the panel's
// Next button advances it (E starts it when nothing runs); the runner's end
// closes the panel. The language list selects the locale through
// SelectLanguage, so the same words come back in another language.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/dialogue/DialogueRunner.hpp"
#include "platform/dialogue/LineView.hpp"

namespace vb {

class DemoDialogue : public Component {
  public:
    Ref<DialogueRunner> _dialogueRunner;
    Ref<LineView> _lineView;
    Ref<GameObject> dialoguePanel;
    bool panelIsActive = false;

    void Describe(Fields& f) override {
        f("_dialogueRunner", _dialogueRunner)("_lineView", _lineView)(
            "dialoguePanel", dialoguePanel)("panelIsActive", panelIsActive);
        f.Operation("Talk", &DemoDialogue::Talk);
        f.Operation("FinishedDialogue", &DemoDialogue::FinishedDialogue);
        f.Operation("SelectLanguage", &DemoDialogue::SelectLanguage);
    }

    void Talk();
    void FinishedDialogue();
    void SelectLanguage(int index);
    // "Demo_RU_Demo" with Russian selected.
    static std::string NodeName();

    void OnFrame() override;
};

}  // namespace vb
