/*
 * Plays dialogues on a small panel and checks what is shown, when the end is reported and what is
 * logged. The fixture wires a DialogueRunner to a LineView through the same kind of field data a
 * scene holds, and binds the runner's completion to a probe that counts. Tests start a node, step
 * the world to reveal letters, and move on through the view, which first completes a line, or
 * through the runner, which does not. The last two need no panel: they check that malformed and
 * missing files are refused.
 */
#include <gtest/gtest.h>

#include "../LogLines.hpp"
#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/SceneFile.hpp"
#include "platform/dialogue/DialogueRunner.hpp"
#include "platform/dialogue/LineView.hpp"
#include "platform/InputBindings.hpp"
#include "platform/localisation/KeyLabels.hpp"
#include "platform/localisation/Localization.hpp"

namespace vb::test {
namespace {

// Counts the runner's end notifications, as a scene binds them.
class DialogueProbe : public Component {
  public:
    // A count and not a flag, so that an end reported twice for one dialogue shows.
    int ended = 0;
    void Describe(Fields& f) override { f.Operation("Ended", &DialogueProbe::Ended); }
    void Ended() { ++ended; }
};
VB_COMPONENT(DialogueProbe);

class Dialogue : public ::testing::Test {
  protected:
    Dialogue() {
        GameObject& panel = w.Make("Panel");
        speaker = &w.Make("Speaker", &panel).AddComponent<Text>();
        line = &w.Make("Line", &panel).AddComponent<Text>();
        view = &panel.AddComponent<LineView>();
        view->_speakerText = speaker;
        view->_lineText = line;
        view->lettersPerSecond = 60.0f;  // one letter a frame
        // The panel and the probe are made before the runner's fields are applied, since those
        // fields refer to both by name.
        probe = &w.Make("Probe").AddComponent<DialogueProbe>();
        runner = &w.Make("Runner").AddComponent<DialogueRunner>();
        SceneFile::ApplyFields(
            *runner,
            {{"dialogueFiles", {"en", "ru"}},
             {"_lineView", "Panel"},
             {"onDialogueComplete", {{{"target", "Probe"}, {"operation", "Ended"}}}}},
            "test");
    }

    ScopedAssetOverlay data{std::filesystem::path(__FILE__).parent_path() / "data"};
    CapturedLog log;
    TestWorld w;
    Text* speaker = nullptr;
    Text* line = nullptr;
    LineView* view = nullptr;
    DialogueProbe* probe = nullptr;
    DialogueRunner* runner = nullptr;
};

TEST_F(Dialogue, LinesRevealLetterByLetterAndAdvancingCompletesALineBeforeMovingOn) {
    runner->StartDialogue("Guide_EN_Hall");
    EXPECT_TRUE(runner->IsDialogueRunning());
    EXPECT_EQ(speaker->text, "Guide");
    EXPECT_EQ(line->text, "");
    // The start shows no letter yet; three frames at one letter a frame give the first three of
    // "Evening."
    w.Step(3);
    EXPECT_EQ(line->text, "Eve");

    view->AdvanceLine();  // completes the line
    EXPECT_EQ(line->text, "Evening.");
    EXPECT_EQ(runner->currentLine, 0);
    view->AdvanceLine();  // the next one
    EXPECT_EQ(speaker->text, "You");
    EXPECT_EQ(line->text, "");
    w.Step(100);
    EXPECT_EQ(line->text, "Hi: again.") << "only the first ':' ends the speaker";
    EXPECT_FALSE(view->IsRevealing());
    EXPECT_EQ(probe->ended, 0);

    view->AdvanceLine();  // past the last line
    EXPECT_FALSE(runner->IsDialogueRunning());
    EXPECT_EQ(probe->ended, 1);
    EXPECT_EQ(line->text, "");
    // With the dialogue over, both ways of moving on must do nothing, or the count would pass 1.
    view->AdvanceLine();
    runner->Continue();
    EXPECT_EQ(probe->ended, 1) << "nothing runs: nothing to end";
}

TEST_F(Dialogue, ALineNamesTheKeysBoundWhenItStarts) {
    InputBindings& bindings = w.engine.GetSystem<InputBindings>();
    // The expected label is worked out from the binding in force, so the test does not depend on
    // which key Dash has by default.
    const std::string bound = KeyLabel(w.engine.GetSystem<Localization>(), bindings.Keys("Dash")[0]);
    runner->StartDialogue("Guide_EN_Keys");
    view->AdvanceLine();
    EXPECT_EQ(line->text, "Press " + bound + " to dash, {Nothing} stays.");
    runner->Stop();
    bindings.Bind("Dash", 0, Key::Q);
    runner->StartDialogue("Guide_EN_Keys");
    view->AdvanceLine();
    EXPECT_EQ(line->text, "Press Q to dash, {Nothing} stays.");
    bindings.ResetToDefaults();
}

TEST_F(Dialogue, LettersAreWholeCharactersInEveryLanguage) {
    runner->StartDialogue("Guide_RU_Hall");
    EXPECT_EQ(speaker->text, "Гид");
    // A Cyrillic letter takes two bytes in UTF-8, so a reveal that counted bytes would show only
    // "Д" after two frames; counting characters gives "До".
    w.Step(2);
    EXPECT_EQ(line->text, "До");
    w.Step(100);
    EXPECT_EQ(line->text, "Добрый вечер.") << "a byte-order mark and CRLF endings are read";
}

TEST_F(Dialogue, StopEndsQuietlyAndAStartDropsTheRunningNode) {
    runner->StartDialogue("Guide_EN_Hall");
    runner->StartDialogue("Guide_EN_Short");
    EXPECT_EQ(runner->currentNode, "Guide_EN_Short");
    EXPECT_EQ(probe->ended, 0);
    // The runner's own Continue does not wait for the letters: one call passes the node's only
    // line, though no frame has revealed it.
    runner->Continue();
    EXPECT_EQ(probe->ended, 1);

    runner->StartDialogue("Guide_EN_Hall");
    runner->Stop();
    EXPECT_FALSE(runner->IsDialogueRunning());
    EXPECT_EQ(speaker->text, "");
    EXPECT_EQ(probe->ended, 1) << "a stop is not an end";
    // A view still holding the stopped line does not move anything.
    view->AdvanceLine();
    EXPECT_FALSE(runner->IsDialogueRunning());
}

TEST_F(Dialogue, AnUnknownNodeIsReportedOnceAndEndsTheDialogue) {
    runner->StartDialogue("Guide_EN_Hall");
    runner->StartDialogue("Guide_XX_Hall");
    EXPECT_FALSE(runner->IsDialogueRunning());
    // One end for two starts: the hall node was dropped without its own, and the failed start
    // reported one, so a scene waiting for the end still gets it. The next failed start adds
    // another, while the warning is not repeated.
    EXPECT_EQ(probe->ended, 1);
    runner->StartDialogue("Guide_XX_Hall");
    EXPECT_EQ(probe->ended, 2);
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "\"Guide_XX_Hall\""), 1);
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

TEST_F(Dialogue, ANodeInTwoFilesIsReportedAndTheFirstPlays) {
    runner->dialogueFiles.push_back({"copy"});
    runner->StartDialogue("Guide_EN_Short");
    EXPECT_EQ(runner->CurrentLine()->text, "Bye.");
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "\"Guide_EN_Short\" is in both en and copy"), 1);
}

TEST(DialogueFiles, AMalformedFileIsRefusedWithItsLine) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"Guide: hello\n", "t.txt:1: a line before the first [Node] header"},
        {"[A]\nGuide hello\n", "t.txt:2: expected \"Speaker: line\""},
        {"[A]\n: hello\n", "t.txt:2: the line has no speaker"},
        {"[A]\nGuide:\n", "t.txt:2: Guide says nothing"},
        {"[A]\n[B]\nGuide: hi\n", "t.txt:2: the node \"A\" has no lines"},
        {"[A]\nGuide: hi\n\n[B]\n", "t.txt:4: the node \"B\" has no lines"},
        {"[A]\nGuide: hi\n[A]\nGuide: hi\n", "t.txt:3: the node \"A\" is already on line 1"},
        {"[A B]\nGuide: hi\n", "t.txt:1: a node name is one word"},
        {"[A\nGuide: hi\n", "t.txt:1: a node header is written [Name]"},
    };
    for (const auto& c : cases) {
        ExpectRefused<AssetError>([&] { DialogueFile::Parse(c.text, "t.txt"); }, {c.problem},
                                  c.text);
    }
}

// The file is looked for when the fields are applied, so a wrong name shows at loading and not
// when a dialogue first starts.
TEST(DialogueFiles, ASceneNamingAMissingFileFailsToLoad) {
    TestWorld w;
    Component& runner = w.Make("Runner").AddComponent<DialogueRunner>();
    EXPECT_THROW(SceneFile::ApplyFields(runner, {{"dialogueFiles", {"nowhere"}}}, "test"),
                 AssetError);
}

}  // namespace
}  // namespace vb::test
