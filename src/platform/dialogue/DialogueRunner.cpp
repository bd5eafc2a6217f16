#include "platform/dialogue/DialogueRunner.hpp"

#include <map>

#include "platform/ComponentRegistry.hpp"
#include "platform/Log.hpp"
#include "platform/dialogue/LineView.hpp"

namespace vb {

VB_COMPONENT(DialogueRunner);

void DialogueRunner::LoadFiles() {
    files_.clear();
    loaded_ = dialogueFiles;
    std::map<std::string, std::string, std::less<>> where;  // node -> file
    for (const DialogueAsset& f : dialogueFiles) {
        files_.push_back(DialogueFile::Load(f.name));
        // A node copied into another language's file and not renamed would
        // never play there: say so instead of playing the first one quietly.
        for (const DialogueNode& n : files_.back()->Nodes())
            if (const auto [it, fresh] = where.emplace(n.name, f.name); !fresh)
                Log::Warning(gameObject().Path() + ": the dialogue node \"" + n.name +
                             "\" is in both " + it->second + " and " + f.name +
                             "; the first is played");
    }
}

const DialogueNode* DialogueRunner::FindNode(std::string_view node) {
    // Loaded on first use and kept: a file is never swapped under a running node.
    if (loaded_ != dialogueFiles) LoadFiles();
    for (const auto& file : files_)
        if (const DialogueNode* n = file->Find(node)) return n;
    return nullptr;
}

bool DialogueRunner::NodeExists(std::string_view node) {
    return FindNode(node) != nullptr;
}

void DialogueRunner::StartDialogue(std::string node) {
    node_ = nullptr;
    const DialogueNode* found = FindNode(node);
    if (!found) {
        if (reported_.insert(node).second)
            Log::Warning(gameObject().Path() + ": no dialogue node \"" + node + "\"");
        End(true);
        return;
    }
    node_ = found;
    currentNode = found->name;
    currentLine = 0;
    ShowLine();
}

void DialogueRunner::Stop() {
    End(false);
}

void DialogueRunner::Continue() {
    if (!node_) return;
    if (++currentLine >= static_cast<int>(node_->lines.size())) {
        End(true);
        return;
    }
    ShowLine();
}

const DialogueLine* DialogueRunner::CurrentLine() const {
    return node_ ? &node_->lines[static_cast<std::size_t>(currentLine)] : nullptr;
}

void DialogueRunner::ShowLine() {
    if (!_lineView) return;
    Ref<DialogueRunner> self = this;
    const int line = currentLine;
    _lineView->RunLine(*CurrentLine(), [self, line] {
        // Only the line it was shown for moves the dialogue on.
        if (self && self->IsDialogueRunning() && self->currentLine == line) self->Continue();
    });
}

void DialogueRunner::End(bool notify) {
    node_ = nullptr;
    currentNode.clear();
    currentLine = -1;
    if (_lineView) _lineView->Clear();
    if (!notify) return;
    const std::vector<OperationBinding> bindings = onDialogueComplete;
    const auto listeners = listeners_;
    for (const OperationBinding& b : bindings) b.Invoke();
    for (const auto& l : listeners) l();
}

}  // namespace vb
