/*
 * Reads dialogue text into named nodes of speaker and text pairs, and looks the nodes up by name.
 * Parse goes through the text once, adding entries to the newest node, and throws at the first
 * problem, so a file is taken whole or not at all. Load puts a cache in front of it, and the field
 * reader uses Load to check a name while its field is read.
 */
#include "platform/dialogue/DialogueFile.hpp"

#include <filesystem>
#include <map>
#include <sstream>

#include "platform/AssetCache.hpp"
#include "platform/Assets.hpp"

namespace vb {
namespace {

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

std::string Relative(const std::string& name) {
    return "dialogue/" + name + ".txt";
}

}  // namespace

DialogueFile DialogueFile::Parse(const std::string& text, const std::string& fileName) {
    DialogueFile file;
    file.fileName_ = fileName;
    std::istringstream in(text);
    std::string raw;
    std::map<std::string, int, std::less<>> seen;
    const auto fail = [&](int line, const std::string& problem) {
        throw AssetError(fileName + ":" + std::to_string(line) + ": " + problem);
    };
    // Looks at the newest node, so it has to run before the next one is pushed. Before the first
    // header there is nothing to check.
    const auto closeNode = [&](int line) {
        if (!file.nodes_.empty() && file.nodes_.back().lines.empty())
            fail(line, "the node \"" + file.nodes_.back().name + "\" has no lines");
    };
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // With the byte order mark left on, a header on the first line would not start with '['.
        if (number == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.erase(0, 3);
        // Trim keeps '\r', so a file with Windows line ends would otherwise fail the ']' test
        // below.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Also stops a lone "[", so size() - 2 below can't wrap around.
            if (line.back() != ']') fail(number, "a node header is written [Name]");
            const std::string name = Trim(std::string_view(line).substr(1, line.size() - 2));
            if (name.empty() || name.find_first_of(" \t[]") != std::string::npos)
                fail(number, "a node name is one word inside [ ]");
            closeNode(number);
            if (const auto it = seen.find(name); it != seen.end())
                fail(number,
                     "the node \"" + name + "\" is already on line " + std::to_string(it->second));
            seen.emplace(name, number);
            file.nodes_.push_back({name, {}, number});
            continue;
        }
        if (file.nodes_.empty()) fail(number, "a line before the first [Node] header");
        // Splits at the first colon, so "Guide: It is 10:30" keeps "It is 10:30" as its text.
        const auto colon = line.find(':');
        if (colon == std::string::npos) fail(number, "expected \"Speaker: line\"");
        DialogueLine entry{Trim(std::string_view(line).substr(0, colon)),
                           Trim(std::string_view(line).substr(colon + 1))};
        if (entry.speaker.empty()) fail(number, "the line has no speaker before ':'");
        if (entry.text.empty()) fail(number, entry.speaker + " says nothing");
        file.nodes_.back().lines.push_back(std::move(entry));
    }
    // No header follows the last node, so it is checked here. Empty text passes and gives a file
    // with no nodes.
    closeNode(number);
    return file;
}

// The pointer leads into this file's own nodes, so a caller must keep the file alive while using
// it.
const DialogueNode* DialogueFile::Find(std::string_view node) const {
    for (const DialogueNode& n : nodes_)
        if (n.name == node) return &n;
    return nullptr;
}

bool DialogueFile::Exists(const std::string& name) {
    return Assets::Exists(Relative(name));
}

std::shared_ptr<const DialogueFile> DialogueFile::Load(const std::string& name) {
    static AssetCache<DialogueFile> files;
    const std::string relative = Relative(name);
    return files.Get(
        relative,
        [&](const std::filesystem::path& file) {
            return Parse(Assets::ReadText(relative), file.string());
        },
        "no such dialogue file");
}

void FieldTraits<DialogueAsset>::Read(const Json& j, DialogueAsset& v, FieldReader& r) {
    if (!j.is_string()) r.Fail("expected the name of a dialogue file");
    v.name = j.get<std::string>();
    if (!DialogueFile::Exists(v.name))
        r.Fail("no dialogue file assets/dialogue/" + v.name + ".txt");
    try {
        // Called for its errors alone; the result is dropped, and a parse error is passed on
        // through the field's reader.
        DialogueFile::Load(v.name);
    } catch (const AssetError& e) {
        r.Fail(e.what());
    }
}

}  // namespace vb
