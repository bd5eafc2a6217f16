/*
 * Drives a demo conversation from the keyboard. T starts it from the top; E moves to the next line
 * while one is running and otherwise starts one. Talk() picks the node for the selected language
 * and shows the panel, which FinishedDialogue() hides.
 */
#include "demo/DemoDialogue.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/localisation/Localization.hpp"

namespace vb {

VB_COMPONENT(DemoDialogue);

std::string DemoDialogue::NodeName() {
    // Node names carry the language by its position in the locale list.
    static const char* const codes[] = {"EN", "PTBR", "ES", "FR", "DE", "IT", "RU"};
    const int i = Localization::Get().SelectedIndex();
    // Index 1 gives "Demo_PTBR_Demo"; an index outside 0 to 6 falls back to "EN".
    return std::string("Demo_") + (i >= 0 && i < 7 ? codes[i] : "EN") + "_Demo";
}

void DemoDialogue::Talk() {
    panelIsActive = true;
    if (dialoguePanel) dialoguePanel->SetActive(true);
    if (_dialogueRunner) _dialogueRunner->StartDialogue(NodeName());
}

void DemoDialogue::FinishedDialogue() {
    panelIsActive = false;
    if (dialoguePanel) dialoguePanel->SetActive(false);
}

void DemoDialogue::SelectLanguage(int index) {
    // The locale must change first, because Talk() reads it through NodeName() to choose the node.
    Localization::Get().SelectLocale(index);
    // A conversation under way starts again in the new language.
    if (_dialogueRunner && _dialogueRunner->IsDialogueRunning()) Talk();
}

void DemoDialogue::OnFrame() {
    if (Input::GetKeyDown(Key::T)) Talk();
    if (!Input::GetKeyDown(Key::E)) return;
    if (_dialogueRunner && _dialogueRunner->IsDialogueRunning()) {
        if (_lineView) _lineView->AdvanceLine();
    } else {
        Talk();
    }
}

}  // namespace vb
