#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "PadHands.hpp"
#include "ServicesWorld.hpp"
#include "dialogue/DialogueCharacter.hpp"
#include "platform/dialogue/DialogueFile.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace vb::test {
namespace {

// Each character where the floors put it, met as a player would: on the
// floor's own progress, walking up, talking, switching the language, walking away.
struct Meeting {
    // Used twice: with _PC or _Mobile it is the scene to load, and it is also the scene part of
    // the node name, so the two have to be spelt alike.
    const char* floor;
    int progress;
    const char* path;     // the character on the floor
    const char* speaker;  // of its node names
    bool mobile;
};

// Makes names such as ComputersRoom_CameraSecurity_Mobile. Two meetings with the same floor,
// speaker and platform would give the same name, which the test library refuses.
std::string Name(const testing::TestParamInfo<Meeting>& info) {
    return std::string(info.param.floor) + "_" + info.param.speaker +
           (info.param.mobile ? "_Mobile" : "_PC");
}

class FloorCharacters : public ::testing::TestWithParam<Meeting> {
  protected:
    // The parameter is already set when the fixture is constructed, so the world can be given its
    // platform here.
    FloorCharacters() : world("floor-characters", GetParam().mobile) {}

    // The first line of a node, as its language file has it.
    static std::string FirstLine(const std::string& file, const std::string& node) {
        const DialogueNode* n = DialogueFile::Load(file)->Find(node);
        // A missing node gives a text that names it, so the comparison fails with a readable
        // message and not with a null pointer. A node that exists must have at least one line.
        return n ? n->lines.front().text : "(no node " + node + ")";
    }
    std::string Node(const char* language) const {
        const Meeting& m = GetParam();
        std::string node = std::string(m.speaker) + "_" + language + "_" + m.floor;
        // The DJ's nodes alone carry a platform: BankEntry on PC gives DJ_PTBR_BankEntry_PC, while
        // the first cleaner gives Cleaner1_PTBR_MoneyVault on both.
        if (std::string(m.speaker) == "DJ") node += m.mobile ? "_Mobile" : "_PC";
        return node;
    }
    // Starts the talk as the platform's player does, with the on-screen button or with E. A failed
    // ASSERT here leaves this function but not the test that called it, which goes on to its own
    // checks.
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

    // The box an element covers on the screen.
    static std::pair<Vec2, Vec2> ScreenBox(GameObject& element) {
        const auto corners = element.GetComponent<RectTransform>()->ScreenCorners();
        Vec2 lo = corners[0], hi = corners[0];
        for (const Vec2 c : corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        return {lo, hi};
    }
    // Of the eight ways round the player, the one with the most floor ahead.
    static Vec2 OpenWay(const GameObject& player) {
        Vec2 best{1.0f, 0.0f};
        float farthest = -1.0f;
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 0.785398f;
            const Vec2 way{std::cos(a), std::sin(a)};
            float clear = 6.0f;
            for (const RaycastHit2D& hit : Physics2D::RaycastAll(player.transform().Position(),
                                                                 way, 6.0f, Physics2D::kAllLayers))
                if (!hit.collider->IsTrigger() && &hit.collider->gameObject() != &player) {
                    clear = hit.distance;
                    break;
                }
            if (clear > farthest) farthest = clear, best = way;
        }
        return best;
    }
    static bool Overlap(GameObject& a, GameObject& b) {
        const auto [alo, ahi] = ScreenBox(a);
        const auto [blo, bhi] = ScreenBox(b);
        return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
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
        // The buttons step aside; the sticks and the pause stay, clear of the panel.
        for (const char* kept :
             {"MobileControls/JoystickMove", "MobileControls/JoystickShoot", "MobileControls/PauseButton"}) {
            GameObject* control = scene.FindPath(kept);
            ASSERT_NE(control, nullptr) << kept;
            EXPECT_TRUE(control->ActiveInHierarchy()) << kept << " is gone during a talk";
            EXPECT_FALSE(Overlap(*panel, *control)) << "the talk panel covers " << kept;
        }
        // The crate's hand button stays too, on the floors that have crates.
        if (GameObject* hand = scene.FindPath("Props/PropsControls/MobileButtons/PushPullButton")) {
            EXPECT_FALSE(Overlap(*panel, *hand)) << "the talk panel covers the push/pull button";
        }
        for (const char* aside : {"MobileControls/Buttons/DashButton", "MobileControls/Buttons/CrouchButton"}) {
            GameObject* control = scene.FindPath(aside);
            ASSERT_NE(control, nullptr) << aside;
            EXPECT_FALSE(control->ActiveInHierarchy()) << aside << " shows during a talk";
        }
    }

    // Another language from the menu: the next talk is in it.
    Localization::Get().SelectLocale(5);
    panel->Find("X")->GetComponent<Button>()->Press();
    world.w.Step();
    EXPECT_FALSE(panel->ActiveInHierarchy());
    Talk(*character);
    EXPECT_EQ(runner->currentNode, Node("IT"));

    if (m.mobile) {
        // Walked away with the move stick, as a phone's player walks.
        GameObject& stick = *scene.FindPath("MobileControls/JoystickMove");
        const auto [lo, hi] = ScreenBox(stick);
        const Vec2 centre = (lo + hi) * 0.5f;
        const Vec2 push = centre + OpenWay(*player) * 60.0f;
        world.w.Touch(TouchEvent::Phase::Down, 0, centre);
        world.w.Step();
        world.w.Touch(TouchEvent::Phase::Move, 0, push);
        for (int i = 0; i < 120 && talker->enteredTrigger; ++i) world.w.Step();
        world.w.Touch(TouchEvent::Phase::Up, 0, push);
        world.w.Step();
    } else {
        player->transform().SetPosition(home);
    }
    world.w.Step(2);
    EXPECT_FALSE(talker->enteredTrigger);
    EXPECT_FALSE(runner->IsDialogueRunning());
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_FALSE(balloon->ActiveSelf());
    if (controls) {
        EXPECT_TRUE(scene.FindPath("MobileControls/Buttons/DashButton")->ActiveInHierarchy());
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

// Each progress is the one its floor's characters answer to, from 1 for BankEntry to 5 for
// GoldVault. With another number the panel would open but no node would start.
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
