/*
 * Plays the demo scene's dialogue and video through simulated keys and pointer clicks, then checks
 * what is shown on screen and the counters behind it. The fixture loads the scene and registers an
 * input feed that Click() fills, while Key() presses keys through the test world. Both tests also
 * end by requiring that the engine logged no errors.
 */
#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "demo/DemoDialogue.hpp"
#include "demo/DemoVideo.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace vb::test {
namespace {

// The demo scene, played with keys and clicks as a player would.
class DemoScene : public ::testing::Test {
  protected:
    // A click takes two runs of the feed: the first moves the pointer and presses the button, the
    // second releases it and clears the request.
    DemoScene() {
        w.engine.AddInputFeed([this](InputState& in, std::uint64_t) {
            if (!click_) return;
            in.SetPointer(*click_);
            in.SetKey(Key::Mouse0, !released_);
            if (released_) click_.reset();
            released_ = !released_;
        });
        w.engine.LoadSceneNow("Demo");
        w.Step();
    }
    GameObject& Find(const std::string& path) {
        GameObject* o = w.engine.ActiveScene().FindPath(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // The parameter is spelled vb::Key because this method hides the type's name inside the class.
    // Press and release each get a frame, so repeated calls count as separate presses.
    void Key(vb::Key key) {
        w.Press(key);
        w.Step();
        w.Release(key);
        w.Step();
    }
    void Click(const std::string& path) {
        // Aims at the rectangle's own origin, converted to screen coordinates. The three frames
        // cover the press, the release and one more for the scene to respond.
        click_ = Find(path).GetComponent<RectTransform>()->LocalToScreen().Apply({});
        released_ = false;
        w.Step(3);
    }
    std::string Shown(const std::string& path) { return Find(path).GetComponent<Text>()->text; }

    TestWorld w;
    std::optional<Vec2> click_;
    bool released_ = false;
};

// A line appears gradually: the first press completes it and the next moves on. Keys and the Next
// button must share that behaviour, so the test switches between them halfway.
TEST_F(DemoScene, ADialogueInTwoLanguagesAdvancedByKeyAndByButton) {
    auto& runner = *Find("Dialogue Demo").GetComponent<DialogueRunner>();
    GameObject& panel = Find("Dialogue Canvas/DialoguePanel");
    EXPECT_FALSE(panel.ActiveSelf());
    Key(Key::T);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(runner.currentNode, "Demo_EN_Demo");
    EXPECT_EQ(Shown("Dialogue Canvas/DialoguePanel/Speaker"), "DJ");

    Key(Key::E);  // completes the first line
    EXPECT_EQ(Shown("Dialogue Canvas/DialoguePanel/Line"), runner.CurrentLine()->text);
    Key(Key::E);  // the second one
    EXPECT_EQ(runner.currentLine, 1);
    Click("Dialogue Canvas/DialoguePanel/Next");  // completes it
    Click("Dialogue Canvas/DialoguePanel/Next");  // the third one
    EXPECT_EQ(runner.currentLine, 2);

    Find("Dialogue Demo").GetComponent<DemoDialogue>()->SelectLanguage(6);
    EXPECT_EQ(runner.currentNode, "Demo_RU_Demo") << "starts again in the new language";
    EXPECT_EQ(Shown("Dialogue Canvas/DialoguePanel/Speaker"), "Диджей");
    EXPECT_EQ(Shown("Dialogue Canvas/DialoguePanel/Next/Label"), "Далее");
    EXPECT_EQ(Shown("Dialogue Canvas/Talk/Label"), "Поговорить");
    // The limit of eight presses makes a dialogue that never ends fail the check below instead of
    // looping forever.
    for (int i = 0; i < 8 && runner.IsDialogueRunning(); ++i) Key(Key::E);
    EXPECT_FALSE(runner.IsDialogueRunning());
    EXPECT_FALSE(panel.ActiveSelf()) << "the end closes the panel";
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

// A skipped clip counts as both watched and skipped, while one played to its end adds only to
// watched; hence 1 and 1, then 2 and 1.
TEST_F(DemoScene, AVideoClipWithASkipAndALink) {
    auto& demo = *Find("Video Demo").GetComponent<DemoVideo>();
    GameObject& video = Find("Video Canvas/Video");
    Click("Dialogue Canvas/Watch");
    ASSERT_TRUE(video.ActiveSelf());
    EXPECT_TRUE(demo._videoPlayer->IsPlaying());
    w.StepSeconds(1.0);
    EXPECT_EQ(demo._videoPlayer->shownTexts, std::vector<std::string>{"One night. One bank."});
    Click("Video Canvas/Video/Skip");
    EXPECT_FALSE(video.ActiveSelf());
    EXPECT_EQ(demo.skipped, 1);
    EXPECT_EQ(demo.watched, 1);

    Key(Key::V);  // and once to its end
    // Goes slightly past the clip's length so that its end is certain to have been handled.
    w.StepSeconds(demo._videoPlayer->Length() + 0.1);
    EXPECT_FALSE(video.ActiveSelf());
    EXPECT_EQ(demo.watched, 2);
    EXPECT_EQ(demo.skipped, 1);

    Click("Dialogue Canvas/Website");
    EXPECT_EQ(w.backend.OpenedLinks(), std::vector<std::string>{"https://example.com"});
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

}  // namespace
}  // namespace vb::test
