/*
 * Puts one character at a time in a small test world and checks how it offers, starts, moves on
 * and ends a talk, on PC and on mobile. A test writes the saved progress, makes a controller
 * through MakeGiven, moves the player into its trigger area and starts the talk with E or
 * Interact. It then reads the panel, buttons, runner and sound sources the fixture shares with the
 * character. The progress is saved before the talk starts, because it decides whether a node runs
 * at all. A test that makes several characters in a loop walks the player out and destroys the old
 * one before making the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ServicesWorld.hpp"
#include "dialogue/CameraSecurityController.hpp"
#include "dialogue/Cleaner1Controller.hpp"
#include "dialogue/Cleaner2Controller.hpp"
#include "dialogue/DJController.hpp"
#include "platform/haptics/Haptics.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Text.hpp"

namespace vb::test {
namespace {

// The trigger area has radius 1.5 and the player 0.3, so they touch when their centres are less
// than 1.8 apart. With the character left at its default position, 0.5 is well inside and 8 well
// outside.
constexpr Vec2 kNear{0.5f, 0.0f};
constexpr Vec2 kFar{-8.0f, 0.0f};

// One character in a bare room with what its scene gives it: a panel with a
// line view that shows lines whole, the HUD's buttons, an interact button,
// an "E" balloon, the tagged loop sources, and a player to walk up to it.
class Characters : public ::testing::Test {
  public:
    explicit Characters(bool mobile = false) : world("dialogue", mobile) {
        for (const char* tag : {"AudioDJ", "AudioDJLoop", "LoopSweeping", "LoopCameraSecurity"}) {
            GameObject& o = w.Make(tag);
            o.SetTag(tag);
            o.AddComponent<AudioSource>().loop = true;
        }
        hud = &w.Make("ButtonsHud");
        button = &w.Make("InteractButton");
        // The button, balloon and panel start hidden, so a test that finds one showing knows the
        // character turned it on.
        button->SetActive(false);
        balloon = &w.Make("BalloonE");
        balloon->SetActive(false);
        panel = &w.Make("Panel");
        view = &panel->AddComponent<LineView>();
        view->lettersPerSecond = 0.0f;
        view->_speakerText = &w.Make("Speaker", panel).AddComponent<Text>();
        view->_lineText = &w.Make("Line", panel).AddComponent<Text>();
        panel->SetActive(false);

        player = &w.Make("Player");
        player->SetTag("Player");
        // The player starts outside the area, so the first WalkIn is a real entry and not an
        // overlap that was there from the start.
        player->transform().SetPosition(kFar);
        player->AddComponent<Rigidbody2D>();
        player->AddComponent<CircleCollider2D>().SetRadius(0.3f);
        w.Step(2);  // the localisation system is ready and the saved language restored
    }

    // Builds the character on an inactive object and switches it on last. The shared fields and
    // those from setUp are therefore filled in before the components go live, and the step after
    // that gives them a frame to start in.
    template <class C>
    C& Make(const std::function<void(C&)>& setUp = {}) {
        GameObject& o = w.Make("Character");
        o.SetActive(false);
        auto& area = o.AddComponent<CircleCollider2D>();
        area.SetRadius(1.5f);
        area.SetIsTrigger(true);
        runner = &o.AddComponent<DialogueRunner>();
        runner->dialogueFiles = {{"characters"}};
        runner->_lineView = view;
        auto& c = o.AddComponent<C>();
        c._dialogueRunner = runner;
        c._lineView = view;
        c.buttonsHud = hud;
        c.interactionBalloonE = balloon;
        // Ties the end of the runner's lines to the controller, which closes the panel in
        // response. The listener holds c by reference; runner and controller sit on the same
        // object, so they are destroyed together.
        runner->AddCompleteListener([&c] { c.FinishedDialogue(); });
        if (setUp) setUp(c);
        o.SetActive(true);
        w.Step();
        return c;
    }
    // The scene gives each character its panel and button under its own names.
    static void Give(DJController& c, GameObject* panel, GameObject* button) {
        // For a DJController this plain overload is chosen over the template below, because an
        // exact non-template match wins. The template would not compile for it if the DJ has no
        // dialoguePanel or buttonInteract of its own.
        c.dialoguePanelDJ = panel;
        c.buttonInteractDJ = button;
    }
    template <class C>
    static void Give(C& c, GameObject* panel, GameObject* button) {
        c.dialoguePanel = panel;
        c.buttonInteract = button;
    }
    template <class C>
    C& MakeGiven(const std::function<void(C&)>& more = {}) {
        // The wiring shared by the tests runs first and more runs after it, so a test can replace
        // what Give has set. Both run inside Make, while the object is still inactive, so
        // capturing by reference is enough.
        return Make<C>([&](C& c) {
            Give(c, panel, button);
            if (more) more(c);
        });
    }
    // The animator sits on an object of its own, not on the character. Destroying the character
    // leaves it behind, so a looping test has to destroy both.
    Animator& MakeAnimator(const char* controller) {
        GameObject& o = w.Make(controller);
        w.Make("Broom", &o);  // the cleaner's broom swings as she sweeps
        auto& a = o.AddComponent<Animator>();
        a.SetController(controller);
        return a;
    }

    // The player is placed, not walked, so no point between far and near is visited. The trigger's
    // enter and leave calls come out of the steps that follow.
    void WalkIn() {
        player->transform().SetPosition(kNear);
        w.Step(2);
    }
    void WalkOut() {
        player->transform().SetPosition(kFar);
        w.Step(2);
    }
    // The key is held for one frame and let go for another, so that calling this twice gives two
    // separate presses and not one long one.
    void PressE() {
        w.Press(Key::E);
        w.Step();
        w.Release(Key::E);
        w.Step();
    }
    // The result is dereferenced unchecked, so tag has to be one of the four the constructor
    // creates.
    static AudioSource& Tagged(const char* tag) {
        return *FindWithTag(tag)->GetComponent<AudioSource>();
    }
    // Both halves matter: a source keeps its clip name when it is silent, so the name alone
    // doesn't prove that the loop can be heard.
    static bool Playing(const char* tag, const char* clip) {
        const AudioSource& s = Tagged(tag);
        return s.IsPlaying() && s.clip.name == clip;
    }
    SaveData& Save() { return world.Save(); }

    // Members are built in the order they are declared: the overlay has to be in place before the
    // world is made, and w can refer to world.w only once world exists.
    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "dialogue"};
    ServicesWorld world;
    TestWorld& w = world.w;
    GameObject* hud = nullptr;
    GameObject* button = nullptr;
    GameObject* balloon = nullptr;
    GameObject* panel = nullptr;
    GameObject* player = nullptr;
    LineView* view = nullptr;
    // Belongs to the character made last. Each Make replaces it, and after that character is
    // destroyed it must not be used until the next Make.
    DialogueRunner* runner = nullptr;
};

// TEST_F builds its fixture without arguments, so the mobile platform needs a class of its own
// with a default constructor.
class MobileCharacters : public Characters {
  protected:
    MobileCharacters() : Characters(true) {}
};

// The parts are joined with underscores, and an empty platform adds neither a part nor a trailing
// underscore: locale 2 with Cleaner1, MoneyVault and "" gives Cleaner1_ES_MoneyVault.
TEST(DialogueNodeNames, AreBuiltFromSpeakerLanguageSceneAndPlatform) {
    struct Case {
        int locale;
        const char* speaker;
        const char* scene;
        const char* platform;
        const char* expected;
    };
    const Case cases[] = {
        {0, "DJ", "DeathRow", "Mobile", "DJ_EN_DeathRow_Mobile"},
        {1, "DJ", "BankEntry", "PC", "DJ_PTBR_BankEntry_PC"},
        {2, "Cleaner1", "MoneyVault", "", "Cleaner1_ES_MoneyVault"},
        {3, "Cleaner2", "GoldVault", "", "Cleaner2_FR_GoldVault"},
        {4, "CameraSecurity", "ComputersRoom", "", "CameraSecurity_DE_ComputersRoom"},
        {5, "DJ", "GoldVault", "PC", "DJ_IT_GoldVault_PC"},
        {6, "DJ", "MoneyVault", "Mobile", "DJ_RU_MoneyVault_Mobile"},
        // No locale chosen yet, or one past the seven: English.
        {-1, "Cleaner1", "MoneyVault", "", "Cleaner1_EN_MoneyVault"},
        {7, "DJ", "ComputersRoom", "PC", "DJ_EN_ComputersRoom_PC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogueCharacter::NodeName(c.speaker, DialogueCharacter::LanguageCode(c.locale),
                                              c.scene, c.platform),
                  c.expected)
            << c.locale;
}

// Which node each character starts for the saved progress and the language;
// an empty node means the panel opens with nothing in it.
struct GateCase {
    const char* who;
    // Goes into the save's dereDeviScene, the number each character compares with its own floors.
    int progress;
    int locale;
    bool mobile;
    const char* node;
};

// Carries the parameter and nothing else. The world needs to know its platform when it is
// constructed, so the test body builds its own fixture from the case.
class CharacterGates : public ::testing::TestWithParam<GateCase> {};

TEST_P(CharacterGates, StartTheNodeOnlyOnTheirOwnProgress) {
    const GateCase& g = GetParam();
    // Characters is abstract until TestBody is defined, so this local class gives it an empty one
    // in order to be created as a plain object.
    struct Fixture : Characters {
        explicit Fixture(bool mobile) : Characters(mobile) {}
        void TestBody() override {}
    } f(g.mobile);
    // The language and the progress are both set before the character exists, so whether it reads
    // them at its start or at the talk, it sees the values of the case.
    Localization::Get().SelectLocale(g.locale);
    f.Save().dereDeviScene = g.progress;
    DialogueCharacter* c = nullptr;
    const std::string who = g.who;
    if (who == "DJ") c = &f.MakeGiven<DJController>();
    if (who == "CameraSecurity") c = &f.MakeGiven<CameraSecurityController>();
    if (who == "Cleaner1") c = &f.MakeGiven<Cleaner1Controller>();
    if (who == "Cleaner2") c = &f.MakeGiven<Cleaner2Controller>();
    // A misspelt name in the table matches no branch above and stops here, before the null pointer
    // is used.
    ASSERT_NE(c, nullptr);
    f.WalkIn();
    c->Interact();
    EXPECT_TRUE(f.panel->ActiveSelf()) << "the panel opens whatever the progress";
    EXPECT_TRUE(c->panelIsActive);
    EXPECT_FALSE(f.hud->ActiveSelf());
    // An empty node string begins with the terminator, so this expects a running dialogue exactly
    // when the case names a node. For DJ at progress 6 the panel opens and nothing runs.
    EXPECT_EQ(f.runner->IsDialogueRunning(), *g.node != '\0');
    if (*g.node) {
        EXPECT_EQ(f.runner->currentNode, g.node);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Progress, CharacterGates,
    ::testing::Values(GateCase{"DJ", 3, 0, true, "DJ_EN_DeathRow_Mobile"},
                      GateCase{"DJ", 1, 0, false, "DJ_EN_BankEntry_PC"},
                      GateCase{"DJ", 5, 1, false, "DJ_PTBR_GoldVault_PC"},
                      GateCase{"DJ", 2, 6, true, "DJ_RU_ComputersRoom_Mobile"},
                      GateCase{"DJ", 6, 0, false, ""}, GateCase{"DJ", 0, 0, true, ""},
                      GateCase{"CameraSecurity", 2, 1, false, "CameraSecurity_PTBR_ComputersRoom"},
                      GateCase{"CameraSecurity", 3, 0, false, ""},
                      GateCase{"Cleaner1", 4, 0, true, "Cleaner1_EN_MoneyVault"},
                      GateCase{"Cleaner1", 5, 0, false, ""},
                      GateCase{"Cleaner2", 5, 4, false, "Cleaner2_DE_GoldVault"},
                      GateCase{"Cleaner2", 4, 4, true, ""}),
    [](const auto& info) {
        // Test names must be unique and made of letters, digits and underscores. The first case
        // becomes DJ_3_0_Mobile; a negative locale would put a minus sign in the name and be
        // rejected.
        return std::string(info.param.who) + "_" + std::to_string(info.param.progress) + "_" +
               std::to_string(info.param.locale) + (info.param.mobile ? "_Mobile" : "_PC");
    });

TEST_F(Characters, WalkingUpShowsTheButtonAndBalloonAndPlaysTheLoop) {
    // Progress 2 is the value at which the camera guard has something to say, as the gate table
    // has it.
    Save().dereDeviScene = 2;
    MakeGiven<CameraSecurityController>();
    // Checked before walking in, so the loop heard afterwards is known to come from the approach
    // and not from the character's start.
    EXPECT_FALSE(Playing("LoopCameraSecurity", "fx/29"));
    WalkIn();
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_TRUE(balloon->ActiveSelf());
    EXPECT_TRUE(Playing("LoopCameraSecurity", "fx/29"));
    EXPECT_FALSE(panel->ActiveSelf()) << "walking up only offers the talk";
}

TEST_F(Characters, EStartsTheTalkThenMovesItOnLineByLineAndNeverRestartsIt) {
    Save().dereDeviScene = 2;
    auto& c = MakeGiven<CameraSecurityController>([](CameraSecurityController& cam) {
        cam._audioAngry = &cam.gameObject().AddComponent<AudioSource>();
    });
    PressE();
    EXPECT_FALSE(runner->IsDialogueRunning()) << "E does nothing away from the character";

    WalkIn();
    PressE();
    ASSERT_TRUE(runner->IsDialogueRunning());
    EXPECT_EQ(runner->currentNode, "CameraSecurity_EN_ComputersRoom");
    EXPECT_EQ(view->_lineText->text, "one");
    EXPECT_EQ(c._audioAngry->clip.name, "fx/46");
    PressE();
    // currentLine counts from zero: the first line is 0, so the second E leaves it at 1. Had E
    // started the talk again, it would be back at 0 with "one" on show.
    EXPECT_EQ(runner->currentLine, 1);
    EXPECT_EQ(view->_lineText->text, "two");
    PressE();
    EXPECT_EQ(view->_lineText->text, "three");
    PressE();  // past the last line the talk ends by itself
    EXPECT_FALSE(runner->IsDialogueRunning());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_FALSE(c.panelIsActive);
    EXPECT_TRUE(button->ActiveSelf()) << "still near: the talk can be had again";
}

TEST_F(MobileCharacters, EIsNotAMobileControlButTheInteractButtonIs) {
    Save().dereDeviScene = 4;
    auto& c = MakeGiven<Cleaner1Controller>();
    WalkIn();
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_FALSE(balloon->ActiveSelf()) << "no E balloon on mobile";
    PressE();
    EXPECT_FALSE(runner->IsDialogueRunning());
    c.Interact();
    EXPECT_TRUE(runner->IsDialogueRunning());
}

// The three ways a DJ's talk ends all close the panel, bring the HUD's
// buttons back and set the walkie-talkie calling again.
TEST_F(Characters, EveryWayATalkEndsClosesThePanelAndRestoresTheButtons) {
    // One pass for each ending, all in the same world. What one pass leaves behind would carry
    // into the next, which is why the loop cleans up at its bottom.
    enum class End { ByItself, XButton, WalkingAway };
    for (const End end : {End::ByItself, End::XButton, End::WalkingAway}) {
        SCOPED_TRACE(static_cast<int>(end));
        Save().dereDeviScene = 1;
        Animator& walkie = MakeAnimator("WalkieTalkie");
        auto& dj =
            MakeGiven<DJController>([&](DJController& d) { d.walkieTalkieAnimator = &walkie; });
        WalkIn();
        EXPECT_TRUE(Playing("AudioDJLoop", "fx/13"));
        PressE();
        ASSERT_TRUE(runner->IsDialogueRunning());
        EXPECT_FALSE(Playing("AudioDJLoop", "fx/13")) << "answering stops the call";
        // Only the clip is checked here, not that it is still playing: it tells which sound the
        // answer chose.
        EXPECT_EQ(Tagged("AudioDJ").clip.name, "fx/14");
        EXPECT_TRUE(walkie.GetBool("WalkieTalking"));
        EXPECT_FALSE(walkie.GetBool("WalkieAlert"));

        if (end == End::ByItself) {
            // Moves the talk past its last line without the key, so the panel is closed through
            // the complete listener added in Make and not by a direct call.
            runner->Continue();
            runner->Continue();
            runner->Continue();
        } else if (end == End::XButton) {
            dj.XButton();
        } else {
            WalkOut();
        }
        EXPECT_FALSE(runner->IsDialogueRunning());
        EXPECT_FALSE(dj.panelIsActive);
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_TRUE(hud->ActiveSelf());
        EXPECT_FALSE(walkie.GetBool("WalkieTalking"));
        EXPECT_TRUE(walkie.GetBool("WalkieAlert"));
        // The other two endings leave the player standing in the area, so the trigger still counts
        // as entered and the talk can be offered again.
        if (end == End::WalkingAway) {
            EXPECT_FALSE(button->ActiveSelf());
            EXPECT_FALSE(balloon->ActiveSelf());
            EXPECT_FALSE(dj.enteredTrigger);
        } else {
            EXPECT_TRUE(dj.enteredTrigger);
        }
        // After the walking-away ending the player is already far, and this changes nothing. For
        // the other two it makes the next WalkIn a fresh entry.
        WalkOut();
        WalkIn();
        EXPECT_TRUE(Playing("AudioDJLoop", "fx/13")) << "back near a closed walkie, it calls again";
        // The player has to be outside before the next pass makes its character, or that one would
        // start with him already in its area. The step after the two Destroy calls lets them take
        // effect first.
        WalkOut();
        w.engine.Destroy(dj.gameObject());
        w.engine.Destroy(walkie.gameObject());
        w.Step();
    }
}

TEST_F(Characters, WalkingAwayStopsTheLoopAndComingBackWhileTalkingLeavesTheButtonHidden) {
    Save().dereDeviScene = 1;
    auto& dj = MakeGiven<DJController>();
    WalkIn();
    dj.Interact();
    // The player steps out and back in without the area noticing him leave.
    dj.OnTriggerEnter(*player->GetComponent<CircleCollider2D>());
    EXPECT_FALSE(button->ActiveSelf()) << "no interact button over an open panel";
    WalkOut();
    EXPECT_FALSE(Tagged("AudioDJLoop").IsPlaying());
    EXPECT_FALSE(runner->IsDialogueRunning());
}

TEST_F(Characters, AStoppedClockSilencesTheLoopUntilThePlayerComesBack) {
    Save().dereDeviScene = 2;
    MakeGiven<CameraSecurityController>();
    WalkIn();
    ASSERT_TRUE(Playing("LoopCameraSecurity", "fx/29"));
    Time::SetTimeScale(0.0f);
    w.Step();
    EXPECT_FALSE(Tagged("LoopCameraSecurity").IsPlaying());
    Time::SetTimeScale(1.0f);
    // Several frames, so that a loop which came back by itself a little late would still be
    // caught.
    w.Step(3);
    EXPECT_FALSE(Tagged("LoopCameraSecurity").IsPlaying())
        << "the clock running again is not enough";
    WalkOut();
    WalkIn();
    EXPECT_TRUE(Playing("LoopCameraSecurity", "fx/29"));
}

TEST_F(Characters, ACleanerScreamsOnceAVisitEvenWithNoWordsAndSweepsNoMore) {
    Save().dereDeviScene = 1;  // not the money vault's code: she has nothing to say
    Animator& anim = MakeAnimator("Cleaner");
    auto& c = MakeGiven<Cleaner1Controller>([&](Cleaner1Controller& cl) {
        cl.cleaner1Animator = &anim;
        cl.audioScareCleaner = &cl.gameObject().AddComponent<AudioSource>();
    });
    WalkIn();
    EXPECT_TRUE(Playing("LoopSweeping", "fx/34"));
    c.Interact();
    EXPECT_FALSE(runner->IsDialogueRunning());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(Tagged("LoopSweeping").IsPlaying());
    EXPECT_TRUE(anim.GetBool("CleanerInteract"));
    EXPECT_FALSE(c.audioScareCleaner->IsPlaying()) << "her scream comes a moment later";
    // Silent right after Interact and screaming within half a second: the test fixes the delay
    // between those two bounds, not its exact length.
    w.StepSeconds(0.5);
    EXPECT_EQ(c.audioScareCleaner->clip.name, "fx/44");
    EXPECT_TRUE(c.audioController);

    // The scream's source is stopped by hand, so if it is found playing after the second talk, a
    // new scream must have started it.
    c.XButton();
    c.audioScareCleaner->Stop();
    // Leaving and coming back does not make her scream or sweep again: what she remembers lasts as
    // long as her controller, not as long as the player stays in the area.
    WalkOut();
    WalkIn();
    EXPECT_FALSE(Tagged("LoopSweeping").IsPlaying()) << "no sweeping once she has turned";
    c.Interact();
    w.StepSeconds(0.5);
    EXPECT_FALSE(c.audioScareCleaner->IsPlaying()) << "one scream a visit";
    EXPECT_TRUE(anim.GetBool("CleanerInteract"));
}

TEST_F(Characters, TheSecondCleanerScreamsAtOnce) {
    Save().dereDeviScene = 4;  // a scream needs no words
    auto& c = MakeGiven<Cleaner2Controller>([](Cleaner2Controller& cl) {
        cl.audioScareCleaner = &cl.gameObject().AddComponent<AudioSource>();
    });
    WalkIn();
    c.Interact();
    // There is no step between Interact and this check, so a scream put off even by one frame
    // would fail it.
    EXPECT_TRUE(c.audioScareCleaner->IsPlaying());
    EXPECT_EQ(c.audioScareCleaner->clip.name, "fx/45");
}

TEST_F(MobileCharacters, TheDJBuzzesThePhoneHalfASecondAfterAnsweringWhenVibrationIsOn) {
    for (const bool vibration : {true, false}) {
        Save().dereDeviScene = 3;
        Save().vibrationEnabled = vibration;
        auto& haptics = w.engine.GetSystem<Haptics>();
        // The haptics list keeps growing over both passes, so each pass compares with the count it
        // began with.
        const std::size_t before = haptics.Played().size();
        auto& dj = MakeGiven<DJController>([](DJController& d) {
            d._hapticFeedbackMan = FindObjectOfType<HapticFeedbackManager>();
        });
        WalkIn();
        dj.Interact();
        // 0.4 seconds is before the buzz and the further 0.2 brings the total to 0.6, so the buzz
        // has to fall between the two. With vibration off the count stays where it was.
        w.StepSeconds(0.4);
        EXPECT_EQ(haptics.Played().size(), before);
        w.StepSeconds(0.2);
        EXPECT_EQ(haptics.Played().size(), before + (vibration ? 1 : 0)) << vibration;
        WalkOut();
        w.engine.Destroy(dj.gameObject());
        w.Step();
    }
}

}  // namespace
}  // namespace vb::test
