/*
 * Checks the translation tables against each other and against the keys that the game's data uses.
 * English is the reference: the other tables must have exactly its keys, so a key used by a scene,
 * template or video needs looking up in English alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/Assets.hpp"

namespace vb::test {
namespace {

const std::vector<std::string> kLocales = {"en", "pt-BR", "es", "fr", "de", "it", "ru"};

nlohmann::json Table(const std::string& code) {
    return Assets::ReadJson("locales/" + code + ".json");
}

// Every "localisationKey" and "optionKeys" entry of a JSON tree, and in a
// video clip every text item's "key".
void CollectKeys(const nlohmann::json& j, std::set<std::string>& keys, bool video) {
    // The walk goes into every value, whatever its name, so keys are found at any depth. The set
    // keeps one copy of a key used in many places, which then gives one failure and not dozens.
    if (j.is_object()) {
        for (const auto& [name, value] : j.items()) {
            if (name == "localisationKey" && value.is_string() && !value.get<std::string>().empty())
                keys.insert(value.get<std::string>());
            if (name == "optionKeys" && value.is_array())
                for (const auto& k : value) keys.insert(k.get<std::string>());
            // The name "key" counts only in videos, since elsewhere it may stand for something
            // that is not a text.
            if (video && name == "key" && value.is_string()) keys.insert(value.get<std::string>());
            CollectKeys(value, keys, video);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) CollectKeys(e, keys, video);
    }
}

TEST(LocaleTables, TheSevenLanguagesComeInTheGameOrderWithTheSameKeysAllFilled) {
    const auto& list = Assets::ReadJson("locales/locales.json")["locales"];
    // This stops the test when the sizes differ, because the loop below indexes the list by the
    // positions of kLocales.
    ASSERT_EQ(list.size(), kLocales.size());
    for (std::size_t i = 0; i < kLocales.size(); ++i) EXPECT_EQ(list[i]["code"], kLocales[i]);

    const nlohmann::json english = Table("en");
    for (const std::string& code : kLocales) {
        const nlohmann::json table = Table(code);
        // The two loops look in opposite directions: this one finds keys a language lacks, the
        // next finds keys that English lacks and texts left empty.
        for (const auto& [key, text] : english.items())
            EXPECT_TRUE(table.contains(key)) << code << " lacks " << key;
        for (const auto& [key, text] : table.items()) {
            EXPECT_TRUE(english.contains(key)) << code << " has " << key << " that English lacks";
            EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << code << " " << key;
        }
    }
}

TEST(LocaleTables, EveryKeyTheScenesTemplatesAndVideosNameIsInTheTables) {
    std::set<std::string> used;
    for (const char* folder : {"scenes", "templates", "videos"}) {
        const auto dir = Assets::Root() / folder;
        // A folder that is absent is passed over, so the check that some keys were found keeps the
        // test from passing on no data.
        if (!std::filesystem::exists(dir)) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            if (e.path().extension() != ".json") continue;
            const std::string relative = std::filesystem::relative(e.path(), Assets::Root());
            CollectKeys(Assets::ParseJson(Assets::ReadText(relative), relative), used,
                        std::string(folder) == "videos");
        }
    }
    ASSERT_FALSE(used.empty());
    const nlohmann::json english = Table("en");
    for (const std::string& key : used) EXPECT_TRUE(english.contains(key)) << key;
}

}  // namespace
}  // namespace vb::test
