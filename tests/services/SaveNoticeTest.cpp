// The on-screen notice of the game's own GameManager: shown while progress is not saved, in the
// player's language, and gone once saving works again.
#include <gtest/gtest.h>

#include <set>

#include "TestWorld.hpp"
#include "platform/Log.hpp"
#include "platform/SceneFile.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/storage/TempFolder.hpp"
#include "platform/ui/Text.hpp"
#include "services/SaveNotice.hpp"
#include "services/SaveSystem.hpp"

namespace vb::test {
namespace {

// The start fails, the notice is read in two languages, then the cause is removed and the notice
// has to leave, all on the same manager and panel.
TEST(SaveNotice, ShowsWhileProgressIsNotSavedAndGoesWhenSavingWorksAgain) {
    const TempFolder folder;
    const std::filesystem::path saves = folder / "Saves";
    WriteBytes(saves, {1});  // a file where the folder must be
    // The world comes before SetSaveFolder because the chosen folder belongs to the running
    // engine.
    TestWorld w;
    SaveSystem::SetSaveFolder(saves);
    std::vector<std::string> warnings;
    Log::Sink previous;
    // The lambda holds `previous` by reference, so it forwards to the sink that SetSink returns
    // and this assignment stores.
    previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info) warnings.emplace_back(line);
        previous(level, line);  // errors still count against the test
    });

    GameObject& manager = Instantiate(TemplateRef{"GameManager"});
    // Nothing here calls Load or Save before the panel is checked, so the problem has to surface
    // while the manager is created and stepped.
    w.Step(2);
    GameObject& panel = *manager.Find("SaveNotice/NoticeCanvas/Panel");
    const Text& text = *manager.Find("SaveNotice/NoticeCanvas/Panel/Text")->GetComponent<Text>();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(text.localisationKey, "save.notSavingWrite");
    EXPECT_EQ(text.text, Localization::Get().GetString("save.notSavingWrite"));
    EXPECT_NE(text.text.find("not being saved"), std::string::npos) << text.text;

    // The same Text component is read again after one step, so a language change must rewrite a
    // notice that is already showing.
    Localization::Get().SelectLocale(6);  // Russian
    w.Step();
    EXPECT_NE(text.text.find("Прогресс не сохраняется"), std::string::npos) << text.text;

    // With the file gone the folder can be made, so Save succeeds; the panel follows on the next
    // step.
    std::filesystem::remove(saves);
    EXPECT_TRUE(SaveSystem::Save());
    w.Step();
    EXPECT_FALSE(panel.ActiveSelf());
    // One warning covers the whole course: neither the language switch nor the recovery adds
    // another.
    EXPECT_EQ(warnings.size(), 1u);

    // The sink refers to locals of this test, so it is put back before they are destroyed.
    Log::SetSink(previous);
    SaveSystem::SetSaveFolder({});
}

// Every notice has its text in all seven languages.
TEST(SaveNotice, EveryNoticeIsTranslated) {
    TestWorld w;
    Localization& l = Localization::Get();
    for (const auto problem : {SaveSystem::Problem::CannotWrite, SaveSystem::Problem::CannotRead,
                               SaveSystem::Problem::InUse, SaveSystem::Problem::KeptAside,
                               SaveSystem::Problem::Linked}) {
        const std::string key = SaveNotice::KeyFor(static_cast<int>(problem));
        std::set<std::string> texts;
        for (int i = 0; i < static_cast<int>(l.AvailableLocales().size()); ++i) {
            ASSERT_TRUE(l.SelectLocale(i));
            const std::string text = l.GetString(key);
            EXPECT_NE(text, key) << l.AvailableLocales()[i].code;
            texts.insert(text);
        }
        // Equal texts collapse in the set: one language still holding the English sentence would
        // leave 6 entries, not 7.
        EXPECT_EQ(texts.size(), 7u) << key;
    }
}

}  // namespace
}  // namespace vb::test
