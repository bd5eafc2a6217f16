// The save tool, run as a program: a save goes to JSON and back into the same bytes, and bad
// input gives a message and a non-zero exit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/SaveData.hpp"
#include "services/SaveDataStream.hpp"
#include "services/SaveTestSupport.hpp"

namespace vb {
namespace {

using test::Quoted;
using test::ReadBytes;
using test::ReadText;
using test::WriteBytes;

// Each test works on real files in folder_ and judges the tool from outside: by exit status, by
// captured output and by the files it leaves.
class SaveTool : public ::testing::Test {
  protected:
    // A fatal failure here makes googletest skip the test body. Without it, a program that was not
    // built would show up as a puzzling shell exit status in every test.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(VB_SAVETOOL))
            << VB_SAVETOOL << " is missing: build the savetool target";
    }
    // Runs the tool with its output and errors in files; returns its exit status.
    int Tool(const std::string& arguments) {
        // Both redirections truncate their files, so "out" and "err" tell of the latest run alone;
        // read them before calling Tool again. The arguments reach the shell as they stand, which
        // is why callers put each path through Quoted.
        return test::Run(Quoted(VB_SAVETOOL) + " " + arguments + " >" + Quoted(folder_ / "out") +
                         " 2>" + Quoted(folder_ / "err"));
    }
    std::string Errors() const { return ReadText(folder_ / "err"); }

    test::TempFolder folder_;
};

TEST_F(SaveTool, ASaveGoesToJsonAndBackIntoTheSameBytes) {
    // The sample has values away from the defaults, so a field dropped on the way to JSON or back
    // changes the bytes compared below.
    const std::vector<std::uint8_t> save = EncodeSaveData(test::SampleSaveData());
    WriteBytes(folder_ / "save.bin", save);

    ASSERT_EQ(Tool("to-json " + Quoted(folder_ / "save.bin") + " " + Quoted(folder_ / "save.json")),
              0)
        << Errors();
    const auto json = nlohmann::json::parse(ReadText(folder_ / "save.json"));
    EXPECT_EQ(json["numberOfCoins"], 123456);
    EXPECT_EQ(json["id_local"], "RU");
    // 0.25 has an exact binary form, so it can be compared with ==. The sample's 0.7f would not
    // equal the double 0.7.
    EXPECT_EQ(json["musicVolume"], 0.25);
    // The sample sets Robber, Guarda Noturno, Grabador ñ and then Вор, so index 3 checks both that
    // the order is kept and that Cyrillic text survives as UTF-8.
    EXPECT_EQ(json["UnlockedSkins"]["KeyValuePairs"][3]["key"], "\xD0\x92\xD0\xBE\xD1\x80");

    ASSERT_EQ(
        Tool("from-json " + Quoted(folder_ / "save.json") + " " + Quoted(folder_ / "back.bin")), 0)
        << Errors();
    EXPECT_EQ(ReadBytes(folder_ / "back.bin"), save);

    // Without OUT the JSON goes to standard output.
    ASSERT_EQ(Tool("to-json " + Quoted(folder_ / "save.bin")), 0) << Errors();
    EXPECT_EQ(ReadText(folder_ / "out"), ReadText(folder_ / "save.json"));
}

TEST_F(SaveTool, AHandWrittenDictionaryWithoutHistoryIsTheOneTheGameBuilds) {
    WriteBytes(folder_ / "save.bin", EncodeSaveData(SaveData{}));
    ASSERT_EQ(Tool("to-json " + Quoted(folder_ / "save.bin") + " " + Quoted(folder_ / "save.json")),
              0);
    // ordered_json keeps the fields in the order the tool wrote them, where the plain json type
    // would sort them by key.
    auto json = nlohmann::ordered_json::parse(ReadText(folder_ / "save.json"));
    // This replaces the whole dictionary with an object holding just KeyValuePairs, an array of
    // two entries, so whatever else the tool wrote beside the pairs is gone.
    json["UnlockedSkins"] = {
        {"KeyValuePairs", {{{"key", "A"}, {"value", true}}, {{"key", "B"}, {"value", false}}}}};
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(folder_ / "edited.json") << json.dump();
    ASSERT_EQ(
        Tool("from-json " + Quoted(folder_ / "edited.json") + " " + Quoted(folder_ / "e.bin")), 0)
        << Errors();
    SaveData expected;
    expected.UnlockedSkins.Set("A", true);
    expected.UnlockedSkins.Set("B", false);
    EXPECT_EQ(ReadBytes(folder_ / "e.bin"), EncodeSaveData(expected));
}

TEST_F(SaveTool, BadInputGivesAMessageAndAFailingExit) {
    WriteBytes(folder_ / "save.bin", EncodeSaveData(SaveData{}));
    ASSERT_EQ(Tool("to-json " + Quoted(folder_ / "save.bin") + " " + Quoted(folder_ / "good.json")),
              0);
    const std::string good = ReadText(folder_ / "good.json");
    // Changes the first match in a copy of the good JSON. The searched text must fit the tool's
    // own spacing, such as the blank after a colon; when it is not found, replace throws
    // std::out_of_range and the test fails instead of trying an unchanged file.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    nlohmann::ordered_json many = nlohmann::ordered_json::parse(good);
    many["UnlockedSkins"] = {{"KeyValuePairs", nlohmann::ordered_json::array()}};
    // The names S0 to S69999 are all different, so no entry replaces another and the count is 4464
    // above the limit of 65536.
    for (int i = 0; i < 70000; ++i)
        many["UnlockedSkins"]["KeyValuePairs"].push_back({{"key", "S" + std::to_string(i)}, {"value", true}});
    // Each case has one thing wrong, except that renaming getKey to gotKey also leaves getKey
    // missing; there the message must still name the unknown field.
    const struct {
        const char* name;
        std::string json;
        const char* message;
    } cases[] = {
        {"not JSON", "{\"passedLv3\": tru", "not valid JSON"},
        // The game would not keep them: the tool does not write them.
        {"more skins than a save holds", many.dump(), "holds 70000 skins; a save holds at most 65536"},
        {"a missing field", edited("\"getKey\": false,", ""), "\"getKey\" is missing"},
        {"an unknown field", edited("\"getKey\"", "\"gotKey\""), "unknown field \"gotKey\""},
        {"a wrong type", edited("\"numberOfCoins\": 0", "\"numberOfCoins\": \"many\""),
         "numberOfCoins must be a 32-bit integer"},
        {"an unknown language", edited("\"EN\"", "\"XX\""), "id_local must be one of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder_ / "bad.json") << c.json;
        EXPECT_EQ(
            Tool("from-json " + Quoted(folder_ / "bad.json") + " " + Quoted(folder_ / "x.bin")), 1);
        EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
        // All cases share the name x.bin and nothing deletes it, so a refused input must not leave
        // even a partial file behind.
        EXPECT_FALSE(std::filesystem::exists(folder_ / "x.bin"));
    }

    // A file an earlier tool wrote with too many skins shows as the game reads it, and says why.
    SaveData manySkins;
    // A new save has 0 coins, so reading 42 back shows that the rest of the save was kept although
    // its skins could not be.
    manySkins.numberOfCoins = 42;
    for (int i = 0; i < 70000; ++i) manySkins.UnlockedSkins.Set("S" + std::to_string(i), true);
    WriteBytes(folder_ / "many.bin", save_stream::Write(manySkins));
    ASSERT_EQ(Tool("to-json " + Quoted(folder_ / "many.bin")), 0) << Errors();
    EXPECT_EQ(nlohmann::json::parse(ReadText(folder_ / "out"))["numberOfCoins"], 42);
    EXPECT_NE(Errors().find("\"UnlockedSkins\" cannot be read"), std::string::npos) << Errors();

    WriteBytes(folder_ / "noise.bin", {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(Tool("to-json " + Quoted(folder_ / "noise.bin")), 1);
    EXPECT_NE(Errors().find("is not a readable save file"), std::string::npos) << Errors();
    EXPECT_EQ(Tool("to-json " + Quoted(folder_ / "missing.bin")), 1);
    EXPECT_NE(Errors().find("missing.bin"), std::string::npos) << Errors();
    // Status 2 marks a wrong command line, apart from the 1 given for input that cannot be used.
    EXPECT_EQ(Tool("frobnicate"), 2);
    EXPECT_NE(Errors().find("usage"), std::string::npos) << Errors();
}

}  // namespace
}  // namespace vb
