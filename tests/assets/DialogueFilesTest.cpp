#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TestWorld.hpp"
#include "platform/InputBindings.hpp"
#include "platform/dialogue/DialogueFile.hpp"
#include "platform/localisation/KeyLabels.hpp"
#include "platform/localisation/Localization.hpp"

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

// A line may name an action's keys ("{Dash}"): every name is an action of the
// game, and only the PC's nodes name keys at all.
TEST(DialogueFiles, KeysNamedInLinesAreActionsAndOnlyThePCsNodesNameThem) {
    TestWorld w;
    Localization& l10n = w.engine.GetSystem<Localization>();
    const InputBindings& bindings = w.engine.GetSystem<InputBindings>();
    int named = 0;
    for (const auto& [file, language] : kFiles)
        for (const DialogueNode& n : DialogueFile::Load(file)->Nodes())
            for (const DialogueLine& line : n.lines) {
                if (line.text.find('{') == std::string::npos) continue;
                ++named;
                EXPECT_FALSE(n.name.ends_with("_Mobile")) << file << " " << n.name << ": " << line.text;
                EXPECT_EQ(FillKeyNames(line.text, l10n, bindings).find('{'), std::string::npos)
                    << file << " " << n.name << ": " << line.text;
            }
    EXPECT_GT(named, 7 * 5);
}

}  // namespace
}  // namespace vb::test
