#pragma once
// The dialogue runner: plays the nodes of its dialogue files by name, one
// line at a time, through its line view.
//
// StartDialogue(name) shows the node's first line at once (a node already
// running is dropped quietly); each Continue(), or the line view's advance
// once its line is fully shown, moves to the next line; after the last
// line the dialogue ends by itself: the view is cleared, then the
// operations bound in `onDialogueComplete` run, then the listeners added in
// code. Stop() ends a dialogue without that notification (the caller
// already knows). An unknown node name is reported once as a warning and
// ends the dialogue, with the notification, as if the node were empty. A
// node name found in two of its files is reported when the files load; the
// first file's node plays.
//
// It runs only when called (from game code, bindings or its view): it has
// no per-frame step, never stops the game clock and never shows or hides
// panels; the game does that around it.
//   {"type": "DialogueRunner", "dialogueFiles": ["en", "ru"],
//    "_lineView": "DialoguePanel", "onDialogueComplete": [binding, ...]}
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/dialogue/DialogueFile.hpp"

namespace vb {

class LineView;

class DialogueRunner : public Component {
  public:
    std::vector<DialogueAsset> dialogueFiles;
    Ref<LineView> _lineView;
    std::vector<OperationBinding> onDialogueComplete;
    // What runs now, for the dump; empty and -1 when nothing does.
    std::string currentNode;
    int currentLine = -1;

    void Describe(Fields& f) override {
        f("dialogueFiles", dialogueFiles)("_lineView", _lineView)(
            "onDialogueComplete", onDialogueComplete)("currentNode", currentNode)("currentLine",
                                                                                  currentLine);
        f.Operation("StartDialogue", &DialogueRunner::StartDialogue);
        f.Operation("Stop", &DialogueRunner::Stop);
        f.Operation("Continue", &DialogueRunner::Continue);
    }

    void StartDialogue(std::string node);
    void Stop();
    void Continue();
    bool IsDialogueRunning() const { return node_ != nullptr; }
    // The line shown now, or null.
    const DialogueLine* CurrentLine() const;
    bool NodeExists(std::string_view node);
    void AddCompleteListener(std::function<void()> listener) {
        listeners_.push_back(std::move(listener));
    }

  private:
    void LoadFiles();
    const DialogueNode* FindNode(std::string_view node);
    void ShowLine();
    void End(bool notify);

    std::vector<DialogueAsset> loaded_;
    std::vector<std::shared_ptr<const DialogueFile>> files_;
    const DialogueNode* node_ = nullptr;
    std::set<std::string, std::less<>> reported_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace vb
