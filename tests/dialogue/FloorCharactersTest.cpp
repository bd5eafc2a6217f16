#include <gtest/gtest.h>

#include <string>

#include "PadHands.hpp"
#include "ServicesWorld.hpp"
#include "dialogue/DialogueCharacter.hpp"
#include "platform/dialogue/DialogueFile.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace vb::test {
namespace {

// Each character where the floors put it, met as a player would: on the
// floor's own progress, walking up, talking, switching the language, walking away.
struct Meeting {
    const char* floor;
    int progress;
    const char* path;     // the character on the floor
    const char* speaker;  // of its node names
    bool mobile;
};

std::string Name(const testing::TestParamInfo<Meeting>& info) {
    return std::string(info.param.floor) + "_" + info.param.speaker +
           (info.param.mobile ? "_Mobile" : "_PC");
}

class FloorCharacters : public ::testing::TestWithParam<Meeting> {
  protected:
    FloorCharacters() : world("floor-characters", GetParam().mobile) {}

    // The first line of a node, as its language file has it.
    static std::string FirstLine(const std::string& file, const std::string& node) {
        const DialogueNode* n = DialogueFile::Load(file)->Find(node);
        return n ? n->lines.front().text : "(no node " + node + ")";
    }
    std::string Node(const char* language) const {
        const Meeting& m = GetParam();
        std::string node = std::string(m.speaker) + "_" + language + "_" + m.floor;
        if (std::string(m.speaker) == "DJ") node += m.mobile ? "_Mobile" : "_PC";
        return node;
    }
    void Talk(GameObject& character) {
        if (GetParam().mobile) {
            // The floor's own interact button for this character.
            GameObject* button = world.w.engine.ActiveScene().FindPath(
                std::string("MobileControls/Talk") + character.Name());
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->ActiveInHierarchy());
            button->GetComponent<Button>()->Press();
        } else {
            world.w.Press(Key::E);
            world.w.Step();
            world.w.Release(Key::E);
        }
        world.w.Step();
    }

    ServicesWorld world;
};

TEST_P(FloorCharacters, WalkingUpOffersATalkInTheChosenLanguageAndWalkingAwayEndsIt) {
    const Meeting& m = GetParam();
    world.Save().dereDeviScene = m.progress;
    world.Save().id_local = LanguageChange::PT;
    // Seen already: a first-arrival cutscene would hold the clock.
    world.Save().cutCameraSecurityPassed = world.Save().cutBombermanPassed = true;
    world.w.engine.LoadSceneNow(std::string(m.floor) + (m.mobile ? "_Mobile" : "_PC"));
    world.w.Step(2);
    Scene& scene = world.w.engine.ActiveScene();
    GameObject* character = scene.FindPath(m.path);
    ASSERT_NE(character, nullptr);
    auto* talker = character->GetComponent<DialogueCharacter>();
    ASSERT_NE(talker, nullptr);
    auto* runner = character->GetComponent<DialogueRunner>();
    GameObject* panel = character->Find("Canvas/Panel");
    GameObject* balloon = character->Find("BalloonE");
    GameObject* controls = scene.FindPath("MobileControls");
    GameObject* player = FindWithTag("Player");
    ASSERT_TRUE(runner && panel && balloon && player);
    const Vec2 home = player->transform().Position();

    player->transform().SetPosition(character->transform().Position() + Vec2{0.9f, 0.0f});
    world.w.Step(2);
    EXPECT_TRUE(talker->enteredTrigger);
    EXPECT_EQ(balloon->ActiveSelf(), !m.mobile) << "the E balloon is the PC's prompt";

    Talk(*character);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_EQ(runner->currentNode, Node("PTBR"));
    const auto* line = panel->Find("Line")->GetComponent<Text>();
    world.w.StepSeconds(4.0);  // long enough for the first line to appear whole
    EXPECT_EQ(line->text, FirstLine("pt-BR", Node("PTBR")));
    if (controls) {
        EXPECT_FALSE(controls->ActiveSelf()) << "the on-screen controls step aside";
    }

    // Another language from the menu: the next talk is in it.
    Localization::Get().SelectLocale(5);
    panel->Find("X")->GetComponent<Button>()->Press();
    world.w.Step();
    EXPECT_FALSE(panel->ActiveInHierarchy());
    Talk(*character);
    EXPECT_EQ(runner->currentNode, Node("IT"));

    player->transform().SetPosition(home);
    world.w.Step(2);
    EXPECT_FALSE(talker->enteredTrigger);
    EXPECT_FALSE(runner->IsDialogueRunning());
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_FALSE(balloon->ActiveSelf());
    if (controls) {
        EXPECT_TRUE(controls->ActiveSelf());
    }
}

// A talk by pad on PC, after the d-pad was used in a menu (so the UI shows its
// choice and takes A when a panel with buttons opens): A talks, A brings each
// line, and B or walking away ends it.
TEST(FloorCharacterByPad, ATalksAndBringsEachLineAndBEndsIt) {
    ServicesWorld world("pad-talk");
    world.Save().dereDeviScene = 1;
    world.w.engine.LoadSceneNow("BankEntry_PC");
    world.w.Step(2);
    PadHands pad{world.w};
    pad.Tap(PadButton::Start);
    Scene& scene = world.w.engine.ActiveScene();
    ASSERT_TRUE(pad.Press(*scene.FindPath("Canvas/PausePanel/Box/Resume")));
    world.w.StepSeconds(0.5);
    ASSERT_EQ(Time::TimeScale(), 1.0f);

    GameObject& dj = *scene.FindPath("DJ");
    auto& runner = *dj.GetComponent<DialogueRunner>();
    GameObject& panel = *dj.Find("Canvas/Panel");
    FindWithTag("Player")->transform().SetPosition(dj.transform().Position() + Vec2{0.9f, 0.0f});
    world.w.Step(2);
    pad.Tap(PadButton::A);
    ASSERT_TRUE(panel.ActiveInHierarchy());
    ASSERT_TRUE(runner.IsDialogueRunning());
    const auto* line = panel.Find("Line")->GetComponent<Text>();
    std::vector<std::string> lines;
    for (int i = 0; i < 20 && runner.IsDialogueRunning(); ++i) {
        world.w.StepSeconds(4.0);  // the line shows whole
        if (lines.empty() || lines.back() != line->text) lines.push_back(line->text);
        pad.Tap(PadButton::A);
    }
    EXPECT_FALSE(runner.IsDialogueRunning()) << "A went through to the end";
    EXPECT_GE(lines.size(), 3u);
    EXPECT_FALSE(panel.ActiveInHierarchy());

    pad.Tap(PadButton::A);  // again, and B ends it at once
    ASSERT_TRUE(runner.IsDialogueRunning());
    pad.Tap(PadButton::B);
    EXPECT_FALSE(runner.IsDialogueRunning());
    EXPECT_FALSE(panel.ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Floors, FloorCharacters,
    ::testing::Values(Meeting{"BankEntry", 1, "DJ", "DJ", false},
                      Meeting{"BankEntry", 1, "DJ", "DJ", true},
                      Meeting{"ComputersRoom", 2, "DJ", "DJ", false},
                      Meeting{"ComputersRoom", 2, "Places/CameraSecurity", "CameraSecurity", true},
                      Meeting{"ComputersRoom", 2, "Places/CameraSecurity", "CameraSecurity", false},
                      Meeting{"DeathRow", 3, "DJ", "DJ", true},
                      Meeting{"MoneyVault", 4, "DJ", "DJ", false},
                      Meeting{"MoneyVault", 4, "Places/Cleaner1", "Cleaner1", true},
                      Meeting{"MoneyVault", 4, "Places/Cleaner1", "Cleaner1", false},
                      Meeting{"GoldVault", 5, "DJ", "DJ", true},
                      Meeting{"GoldVault", 5, "Places/Cleaner2", "Cleaner2", false},
                      Meeting{"GoldVault", 5, "Places/Cleaner2", "Cleaner2", true}),
    Name);

}  // namespace
}  // namespace vb::test
