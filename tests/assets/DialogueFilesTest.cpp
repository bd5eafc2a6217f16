#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/dialogue/DialogueFile.hpp"

namespace vb::test {
namespace {

// The game's dialogue files, one per locale, and the language part their
// node names carry (Speaker_LANGUAGE_Scene...).
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"en", "EN"}, {"pt-BR", "PTBR"}, {"es", "ES"}, {"fr", "FR"},
    {"de", "DE"}, {"it", "IT"},      {"ru", "RU"}};

TEST(DialogueFiles, EveryLanguageHasTheSameNodesEachNamedForItsOwnLanguage) {
    std::map<std::string, std::set<std::string>> nodes;  // name without language -> files
    for (const auto& [file, language] : kFiles) {
        ASSERT_TRUE(DialogueFile::Exists(file)) << file;
        const auto parsed = DialogueFile::Load(file);  // throws on a malformed file
        for (const DialogueNode& n : parsed->Nodes()) {
            const auto first = n.name.find('_');
            const auto second = n.name.find('_', first + 1);
            ASSERT_NE(second, std::string::npos) << file << ": " << n.name;
            EXPECT_EQ(n.name.substr(first + 1, second - first - 1), language)
                << file << ".txt:" << n.lineNumber << ": " << n.name;
            nodes[n.name.substr(0, first) + n.name.substr(second)].insert(file);
        }
    }
    ASSERT_FALSE(nodes.empty());
    for (const auto& [node, files] : nodes)
        EXPECT_EQ(files.size(), kFiles.size()) << node << " is missing from some languages";
}

}  // namespace
}  // namespace vb::test
