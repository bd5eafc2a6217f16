/*
 * Checks that labels and dropdowns with localisation keys show the selected language and follow
 * later changes of language or key bindings. The locale tables come from the data folder laid over
 * the assets, where locale 0 is English and 1 Russian. Tests make labels through Label, switch
 * with SelectLocale and read the texts back, while the captured log shows how often a missing key
 * or an unreadable table was reported.
 */
#include <gtest/gtest.h>

#include "../LogLines.hpp"
#include <filesystem>
#include <fstream>

#include "TestWorld.hpp"
#include "platform/storage/TempFolder.hpp"
#include "platform/Dump.hpp"
#include "platform/SceneFile.hpp"
#include "platform/InputBindings.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Text.hpp"

namespace vb::test {
namespace {

class LocalisedText : public ::testing::Test {
  protected:
    Text& Label(const std::string& key, GameObject* parent = nullptr) {
        Text& t = w.Make("Label " + key, parent).AddComponent<Text>();
        // These words must give way to the key's entry, so a test that still reads them has found
        // a label that was not filled.
        t.text = "as written in the scene";
        t.SetLocalisationKey(key);
        return t;
    }
    Localization& l10n() { return w.engine.GetSystem<Localization>(); }

    ScopedAssetOverlay data{std::filesystem::path(__FILE__).parent_path() / "data"};
    CapturedLog log;
    TestWorld w;
};

TEST_F(LocalisedText, ALabelDrawsTheSelectedLanguageAndFollowsAChangeAtOnce) {
    Text& live = Label("greeting");
    GameObject& hidden = w.Make("Hidden");
    // The parent is off before the label is added, so the label sleeps through the language change
    // and has to catch up when it wakes.
    hidden.SetActive(false);
    Text& later = Label("farewell", &hidden);
    Dropdown& list = w.Make("List").AddComponent<Dropdown>();
    list.optionKeys = {"yes", "no"};
    // The list was already live when its keys were set, and it fills its options on being enabled;
    // hence off and on, before SetValue picks the second one.
    list.SetEnabled(false);
    list.SetEnabled(true);  // live again: fills its options
    list.SetValue(1);
    EXPECT_EQ(live.text, "Hello") << "no locale selected yet: the first one's";
    EXPECT_EQ(list.options, (std::vector<std::string>{"Yes", "No"}));

    ASSERT_TRUE(l10n().SelectLocale(1));
    // In the same call, before any frame runs.
    EXPECT_EQ(live.text, "Привет");
    EXPECT_EQ(list.options, (std::vector<std::string>{"Да", "Нет"}));
    EXPECT_EQ(list.CaptionText(), "Нет") << "the chosen option stays chosen";
    EXPECT_EQ(DumpComponent(live)["fields"]["text"], "Привет") << "the dump shows what is drawn";

    hidden.SetActive(true);
    EXPECT_EQ(later.text, "Пока") << "a label that was hidden during the change";
    l10n().SelectLocale(0);
    EXPECT_EQ(later.text, "Goodbye");

    // Words of its own drop the key; a destroyed label no longer listens.
    live.SetText("12");
    Destroy(later.gameObject());
    // The step lets the destruction go through before the next change of language, which would
    // otherwise still find the label listening.
    w.Step();
    l10n().SelectLocale(1);
    EXPECT_EQ(live.text, "12");
    EXPECT_EQ(CountLines(log, LogLevel::Warning), 0);
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

// An entry may name actions' keys: they read in the label's language and follow a rebinding.
TEST_F(LocalisedText, KeysNamedInAnEntryFollowTheBindingsAndTheLanguage) {
    InputBindings& bindings = w.engine.GetSystem<InputBindings>();
    bindings.Bind("MoveUp", 0, Key::W);
    bindings.Bind("MoveUp", 1, Key::None);
    bindings.Bind("Interact", 0, Key::Space);
    bindings.Bind("Interact", 1, Key::Alpha4);
    // Both slots are emptied, since one bound key would be enough to name the action; with neither
    // it reads "none".
    bindings.Bind("Dash", 0, Key::None);
    bindings.Bind("Dash", 1, Key::None);
    Text& hint = Label("hint");
    EXPECT_EQ(hint.text, "Press Space or none, not {Nothing}; W {");
    bindings.Bind("Interact", 0, Key::None);  // the second slot's key stands in
    EXPECT_EQ(hint.text, "Press Space or none, not {Nothing}; W {") << "redrawn at the frame's end";
    w.Step(1);
    EXPECT_EQ(hint.text, "Press 4 or none, not {Nothing}; W {");
    // Space goes back because its name is a word that changes with the language, as the Russian
    // text shows.
    bindings.Bind("Interact", 0, Key::Space);
    w.Step(1);
    l10n().SelectLocale(1);
    EXPECT_EQ(hint.text, "Нажмите Пробел или нет");
}

TEST_F(LocalisedText, AMissingKeyShowsTheKeyAndIsReportedOncePerLanguage) {
    l10n().SelectLocale(1);
    Text& a = Label("only.english");
    Text& b = Label("only.english");
    Label("nowhere");
    EXPECT_EQ(a.text, "only.english");
    EXPECT_EQ(b.text, "only.english");
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "\"only.english\""), 1);
    // Three labels but two warnings: the two that share "only.english" count once, and "nowhere"
    // adds the other. English then lacks only "nowhere", which makes three in all.
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "ru"), 2);

    l10n().SelectLocale(0);
    EXPECT_EQ(a.text, "Only here");
    l10n().SelectLocale(1);
    EXPECT_EQ(CountLines(log, LogLevel::Warning), 3)
        << "en misses \"nowhere\" once; ru adds nothing";
    EXPECT_EQ(CountLines(log, LogLevel::Error), 0);
}

// A table that cannot be read is told once, however many labels ask for its texts; they show
// their keys, and the other languages are as they were.
TEST_F(LocalisedText, ABrokenTableIsReportedOnceAndItsLabelsShowTheirKeys) {
    const TempFolder broken;
    std::filesystem::create_directories(broken / "locales");
    // The text breaks off after the comma, so it is not valid JSON. The stream is a temporary and
    // closes at the end of this statement, so the file is complete before the table is read.
    std::ofstream(broken / "locales" / "ru.json") << "{\"greeting\": \"Привет\",";
    const ScopedAssetOverlay over{broken.path()};
    const ExpectLoggedError expected{"ru.json"};
    l10n().SelectLocale(1);
    std::vector<Text*> labels;
    for (int i = 0; i < 8; ++i) labels.push_back(&Label("greeting"));
    w.Step(3);
    for (const Text* label : labels) EXPECT_EQ(label->text, "greeting");
    l10n().SelectLocale(0);
    // The upper folder holds only ru.json, so the English table is still found in the one beneath.
    EXPECT_EQ(labels[0]->text, "Hello");
    l10n().SelectLocale(1);
    w.Step();
    EXPECT_EQ(expected.Count(), 1);
    EXPECT_EQ(CountLines(log, LogLevel::Error), 1);
    EXPECT_EQ(CountLines(log, LogLevel::Warning), 0) << "no line for each of its keys either";
}

TEST_F(LocalisedText, AKeyFromASceneFileIsFilledWhenTheLabelWakes) {
    l10n().SelectLocale(1);
    GameObject& o = w.Make("From the scene");
    // As in a scene being loaded, the fields arrive while the object is off: the written text
    // stands until waking, even with Russian already selected.
    o.SetActive(false);
    Text& t = o.AddComponent<Text>();
    SceneFile::ApplyFields(t, {{"text", "Hello"}, {"localisationKey", "greeting"}}, "test");
    EXPECT_EQ(t.text, "Hello");
    o.SetActive(true);
    EXPECT_EQ(t.text, "Привет");
}

}  // namespace
}  // namespace vb::test
