/*
 * Runs a talk from the player's approach to its end, leaving the differences between characters to
 * virtual hooks. Entering the area may start the loop sound; Act then opens the panel and starts
 * the node the character names, and later key presses advance its lines. The talk closes through
 * ClosePanel or PlayerLeft, and both clear panelIsActive, the flag that decides whether the
 * interact button may show. SetUp has to run before any of this, as it finds the loop's sound
 * source.
 */
#include "dialogue/DialogueCharacter.hpp"

#include <array>

#include "platform/Engine.hpp"
#include "platform/localisation/Localization.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

namespace {
// By position in the locale list; Portuguese is the Brazilian one.
constexpr std::array<std::string_view, 7> kLanguageCodes = {"EN", "PTBR", "ES", "FR",
                                                            "DE", "IT",   "RU"};
}  // namespace

std::string_view DialogueCharacter::LanguageCode(int localeIndex) {
    // The range check has to precede the cast below, which would turn -1 into a huge index.
    if (localeIndex < 0 || localeIndex >= static_cast<int>(kLanguageCodes.size()))
        return kLanguageCodes[0];
    return kLanguageCodes[static_cast<std::size_t>(localeIndex)];
}

std::string DialogueCharacter::NodeName(std::string_view speaker, std::string_view language,
                                        std::string_view scene, std::string_view platform) {
    std::string name;
    name.append(speaker).append("_").append(language).append("_").append(scene);
    if (!platform.empty()) name.append("_").append(platform);
    return name;
}

std::string_view DialogueCharacter::SelectedLanguageCode() {
    return LanguageCode(Localization::Get().SelectedIndex());
}

int DialogueCharacter::ProgressCode() {
    return SaveSystem::LocalData().dereDeviScene;
}

void DialogueCharacter::DescribeCharacter(Fields& f, const char* panelField,
                                          const char* buttonField) {
    // The hooks return references to the derived class's own members, so one shared routine can
    // describe them under each character's field names.
    f(panelField, DialoguePanel())("buttonsHud", buttonsHud)(buttonField, ButtonInteract())(
        "interactionBalloonE", interactionBalloonE)("panelIsActive", panelIsActive)(
        "enteredTrigger", enteredTrigger)("_dialogueRunner", _dialogueRunner)(
        "_lineView", _lineView)("isPC", isPC);
    f.Operation("Interact", &DialogueCharacter::Interact)
        .Operation("FinishedDialogue", &DialogueCharacter::FinishedDialogue)
        .Operation("XButton", &DialogueCharacter::XButton);
}

void DialogueCharacter::Created() {
    // SetsUpOnStart sends SetUp to either this method or OnStart, so it runs from just one of
    // them.
    if (!SetsUpOnStart()) SetUp();
}

void DialogueCharacter::OnStart() {
    if (SetsUpOnStart()) SetUp();
}

void DialogueCharacter::SetUp() {
    isPC = GameManager::Instance()->ChangePlatformManager()->IsPC();
    if (GameObject* loop = FindWithTag(LoopSourceTag()))
        LoopSource() = loop->GetComponent<AudioSource>();
}

void DialogueCharacter::PlayerEntered() {
    if (PlaysLoopOnEntering()) PlayEffect(LoopSource(), LoopEffect());
}

void DialogueCharacter::PlayerLeft() {
    panelIsActive = false;
    StopEffect(LoopSource(), LoopEffect());
    // This runs even when no talk was open, so an override of TalkEnded must not assume that one
    // was.
    TalkEnded();
    if (DialogueRunner* runner = _dialogueRunner.Get()) runner->Stop();
    Show(DialoguePanel(), false);
    Show(buttonsHud, true);
}

// A stopped clock (pause, a puzzle, a cutscene) silences the loop until the next visit.
void DialogueCharacter::EveryFrame() {
    if (Time::TimeScale() == 0.0f) StopEffect(LoopSource(), LoopEffect());
}

void DialogueCharacter::KeyPressed() {
    DialogueRunner* runner = _dialogueRunner.Get();
    // A panel opened without a node has no running dialogue, so a key press there goes to Act
    // again instead of advancing a line.
    if (runner && runner->IsDialogueRunning()) {
        if (LineView* view = _lineView.Get()) view->AdvanceLine();
    } else {
        Act();
    }
}

void DialogueCharacter::Act() {
    // Set before the hooks run, so they already see the talk as open. LaterStepsOfInteract runs
    // even when StartNode then returns an empty name.
    panelIsActive = true;
    FirstStepsOfInteract();
    Show(buttonsHud, false);
    Show(DialoguePanel(), true);
    LaterStepsOfInteract();
    const std::string node = StartNode();
    if (node.empty()) return;
    if (DialogueRunner* runner = _dialogueRunner.Get()) runner->StartDialogue(node);
}

void DialogueCharacter::ClosePanel() {
    panelIsActive = false;
    Show(DialoguePanel(), false);
    Show(buttonsHud, true);
    TalkEnded();
}

void DialogueCharacter::FinishedDialogue() {
    ClosePanel();
}

void DialogueCharacter::XButton() {
    panelIsActive = false;
    // The runner is stopped here because the X can cut a talk short; FinishedDialogue is bound to
    // the runner's own end and has nothing to stop.
    if (DialogueRunner* runner = _dialogueRunner.Get()) runner->Stop();
    ClosePanel();
}

}  // namespace vb
