#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/dialogue/DialogueFile.hpp"

namespace vb::test {
namespace {

// The language files and the language part of their node names.
const std::vector<std::pair<std::string, std::string>> kLanguages = {
    {"en", "EN"}, {"pt-BR", "PTBR"}, {"es", "ES"}, {"fr", "FR"},
    {"de", "DE"}, {"it", "IT"},      {"ru", "RU"}};

// Every node the characters start, in one language: the DJ on the first five
// floors on both platforms, and the three characters on their own floors.
std::set<std::string> StartNodes(const std::string& language) {
    std::set<std::string> nodes;
    for (const char* floor : {"BankEntry", "ComputersRoom", "DeathRow", "MoneyVault", "GoldVault"})
        for (const char* platform : {"PC", "Mobile"})
            nodes.insert("DJ_" + language + "_" + floor + "_" + platform);
    nodes.insert("CameraSecurity_" + language + "_ComputersRoom");
    nodes.insert("Cleaner1_" + language + "_MoneyVault");
    nodes.insert("Cleaner2_" + language + "_GoldVault");
    return nodes;
}

TEST(DialogueNodes, EveryStartNodeIsInItsLanguageFileWithLinesAndNoneIsMisnamed) {
    std::size_t found = 0;
    for (const auto& [file, language] : kLanguages) {
        SCOPED_TRACE(file);
        const auto dialogue = DialogueFile::Load(file);
        const std::set<std::string> expected = StartNodes(language);
        for (const std::string& name : expected) {
            const DialogueNode* node = dialogue->Find(name);
            ASSERT_NE(node, nullptr) << name << " is missing";
            EXPECT_FALSE(node->lines.empty()) << name;
            ++found;
        }
        // A character's node under a name nobody starts would never be heard.
        for (const DialogueNode& node : dialogue->Nodes()) {
            const std::string speaker = node.name.substr(0, node.name.find('_'));
            if (speaker == "DJ" || speaker == "CameraSecurity" || speaker == "Cleaner1" ||
                speaker == "Cleaner2") {
                EXPECT_TRUE(expected.contains(node.name))
                    << file << ".txt:" << node.lineNumber << ": " << node.name;
            }
        }
    }
    EXPECT_EQ(found, 91u);
}

}  // namespace
}  // namespace vb::test
