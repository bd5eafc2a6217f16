#pragma once
// Dialogue files (assets/dialogue/NAME.txt): plain UTF-8 text of named
// nodes, each a list of "Speaker: line" entries, one a line:
//
//   # A note for the writers; blank lines are ignored.
//   [Guide_EN_Hall]
//   Guide: Evening. You are late.
//   You: The lift was slow.
//
// A node runs from its "[Name]" header to the next header. Node names are
// unique within a file; a speaker is everything before the first ": ".
// Anything else (an entry before the first header, a line with no speaker,
// an empty node, a name twice) is refused with the file and line. The game
// keeps one file per language, each holding every node of that language.
#include <memory>
#include <string>
#include <vector>

#include "platform/Fields.hpp"

namespace vb {

struct DialogueLine {
    std::string speaker;
    std::string text;
};

struct DialogueNode {
    std::string name;
    std::vector<DialogueLine> lines;
    int lineNumber = 0;  // of its header, for messages
};

class DialogueFile {
  public:
    // Throws AssetError naming `fileName` and the line.
    static DialogueFile Parse(const std::string& text, const std::string& fileName);
    // assets/dialogue/NAME.txt, parsed once and kept while the file is unchanged.
    static std::shared_ptr<const DialogueFile> Load(const std::string& name);
    static bool Exists(const std::string& name);

    const std::string& FileName() const { return fileName_; }
    const std::vector<DialogueNode>& Nodes() const { return nodes_; }
    const DialogueNode* Find(std::string_view node) const;

  private:
    std::string fileName_;
    std::vector<DialogueNode> nodes_;
};

// A dialogue file by name, as scenes give it: "en" is assets/dialogue/en.txt.
// A file that is missing or does not parse fails the scene load.
struct DialogueAsset {
    std::string name;
    bool operator==(const DialogueAsset&) const = default;
};

template <>
struct FieldTraits<DialogueAsset> {
    static void Read(const Json& j, DialogueAsset& v, FieldReader& r);
    static Json Write(const DialogueAsset& v) { return v.name; }
};

}  // namespace vb
