#include <gtest/gtest.h>

#include "ServicesWorld.hpp"
#include "platform/InputBindings.hpp"
#include "platform/localisation/KeyLabels.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameController.hpp"

namespace vb::test {
namespace {

// Letters, not only digits and signs: words a player reads.
bool HasWords(const std::string& s) {
    for (const unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

std::vector<Text*> AllTexts(Engine& engine) {
    std::vector<Text*> out;
    engine.ForEachObject([&](GameObject& o) {
        for (Text* t : o.GetComponents<Text>()) out.push_back(t);
    });
    return out;
}

class LevelLanguage : public ::testing::TestWithParam<bool> {
  protected:
    void Start(LanguageChange language) {
        world.Save().id_local = language;  // as read from the save
        world.w.engine.LoadSceneNow(GetParam() ? "BankEntry_Mobile" : "BankEntry_PC");
        world.w.Step(2);  // the saved language is selected once the locales are ready
    }
    const nlohmann::json& Table(int index) {
        Localization& l10n = world.w.engine.GetSystem<Localization>();
        return Assets::ReadJson("locales/" + l10n.AvailableLocales().at(index).code + ".json");
    }
    // What a keyed label reads: its entry, with the keys it names filled in.
    std::string Entry(const nlohmann::json& table, const std::string& key) {
        Engine& engine = world.w.engine;
        return FillKeyNames(table.value(key, "?"), engine.GetSystem<Localization>(),
                            engine.GetSystem<InputBindings>());
    }
    // Every keyed label, shown or not, reads its entry of the table.
    void ExpectAllIn(int index) {
        const nlohmann::json& table = Table(index);
        int keyed = 0;
        for (Text* t : AllTexts(world.w.engine)) {
            if (t->localisationKey.empty()) continue;
            ++keyed;
            if (!t->IsActiveAndEnabled()) continue;  // fills itself when shown
            EXPECT_EQ(t->text, Entry(table, t->localisationKey))
                << t->gameObject().Path() << " in locale " << index;
        }
        EXPECT_GT(keyed, 5);
    }

    ServicesWorld world{"language", GetParam()};
};

TEST_P(LevelLanguage, WithARussianSaveThePausePanelReadsRussianAndAChangeRedrawsEverything) {
    Start(LanguageChange::RU);
    ExpectAllIn(6);
    GameController& controller = *GameController::Instance();
    controller.ButtonPause();
    world.w.StepSeconds(0.6);
    ASSERT_TRUE(controller.pausePanel->ActiveSelf());
    int shown = 0;
    for (Text* t : controller.pausePanel->GetComponentsInChildren<Text>()) {
        ++shown;
        // The run's figures are numbers and times, the same in every language.
        if (t->localisationKey.empty()) {
            EXPECT_FALSE(HasWords(t->text)) << t->gameObject().Path() << ": " << t->text;
            continue;
        }
        EXPECT_EQ(t->text, Entry(Table(6), t->localisationKey)) << t->gameObject().Path();
    }
    EXPECT_GE(shown, 5);
    EXPECT_EQ(controller.pausePanel->Find("Box/Title")->GetComponent<Text>()->text, "Пауза");
    // The dash hint, as the tutorial area shows it, in its build's wording.
    GameObject* hint = world.w.engine.ActiveScene().FindPath("Pickups/DashTutorialArea/DashHint");
    ASSERT_NE(hint, nullptr);
    hint->SetActive(true);
    const Text& hintText = *hint->Find("Label")->GetComponent<Text>();
    if (GetParam()) {
        EXPECT_EQ(hintText.text, Table(6).at("hint.dash.mobile"));
    } else {
        // It names the dash's key, and follows a rebinding at the end of that frame.
        EXPECT_EQ(hintText.text, "Двигайтесь и нажмите ПКМ для рывка");
        world.w.engine.GetSystem<InputBindings>().Bind("Dash", 0, Key::Q);
        world.w.Step(1);
        EXPECT_EQ(hintText.text, "Двигайтесь и нажмите Q для рывка");
    }

    for (const int language : {4, 1, 0}) {
        world.w.engine.GetSystem<Localization>().SelectLocale(language);
        ExpectAllIn(language);  // at once, with no frame in between
    }
    controller.ButtonConfig();
    world.w.StepSeconds(0.6);
    ExpectAllIn(0);
    EXPECT_EQ(world.w.engine.ErrorCount(), 0);
}

TEST_P(LevelLanguage, EveryWordOnTheLevelComesFromTheLocaleTables) {
    Start(LanguageChange::EN);
    for (Text* t : AllTexts(world.w.engine)) {
        if (!HasWords(t->text)) continue;
        EXPECT_FALSE(t->localisationKey.empty())
            << t->gameObject().Path() << " reads \"" << t->text << "\" in every language";
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE(Table(i).contains(t->localisationKey)) << t->localisationKey << " " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, LevelLanguage, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mobile" : "PC"; });

}  // namespace
}  // namespace vb::test
