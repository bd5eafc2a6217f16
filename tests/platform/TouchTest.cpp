/*
 * Checks finger input at three depths: through whole engine frames, on a bare InputState, and
 * through text scripts that are parsed, played, recorded and played again. A frame has a fixed
 * order: BeginFrame drops the last frame's events and the fingers that ended in it, then new
 * events are applied, then the state is read. Fingers are listed oldest first, and the oldest one
 * also acts as the mouse. The expected strings spell out id, phase and position, so a change in
 * event order or in the phase enums shows up as a text difference.
 */
#include <gtest/gtest.h>

#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/InputScript.hpp"
#include "platform/SceneFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "ui/UiWorld.hpp"

namespace vb::test {
namespace {

using Phase = TouchEvent::Phase;

// The table is indexed by the enum's value, so its order has to follow TouchPhase. That is the
// state of a finger in a frame, not the TouchEvent::Phase of a single event.
std::string PhaseName(TouchPhase p) {
    static const char* names[] = {"began", "moved", "still", "ended", "canceled"};
    return names[static_cast<int>(p)];
}

// What game code reads of the fingers in each frame.
class FingerReader : public Component {
  public:
    // One entry for each frame, an empty string when nothing was seen, so the index tells the
    // frame.
    std::vector<std::string> frames;
    void OnFrame() override {
        std::string seen;
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            // For example "0:moved@130+30 " is finger 0 at x 130 after moving 30 since the last
            // frame. Only x is written, cut to a whole number; the mouse words follow after all
            // the fingers.
            seen += std::to_string(t.fingerId) + ":" + PhaseName(t.phase) + "@" +
                    std::to_string(static_cast<int>(t.position.x)) + "+" +
                    std::to_string(static_cast<int>(t.deltaPosition.x)) + " ";
        }
        if (Input::GetMouseButtonDown(0)) seen += "click ";
        if (Input::GetMouseButton(0)) seen += "held ";
        if (Input::GetMouseButtonUp(0)) seen += "lift ";
        frames.push_back(seen);
    }
};

TEST(Touches, FingersGoThroughTheirPhasesOldestFirstAndTheOldestIsTheMouse) {
    TestWorld w;
    auto& reader = w.Make("Reader").AddComponent<FingerReader>();
    w.Step();
    w.Touch(Phase::Down, 0, {100, 50});
    w.Step();
    w.Touch(Phase::Move, 0, {130, 50});
    w.Touch(Phase::Down, 1, {900, 50});
    w.Step();
    // A step without any event: both fingers stay listed and turn to "still" with a delta of 0.
    w.Step();
    w.Touch(Phase::Move, 0, {140, 50});
    w.Touch(Phase::Move, 0, {150, 50});  // two moves in a frame add up
    w.Touch(Phase::Up, 1, {900, 50});
    w.Step();
    w.Touch(Phase::Up, 0, {150, 50});
    w.Step();
    w.Step();
    // A finger that ended is still listed in that frame and gone in the next. Finger 1 causes
    // neither a "click" when it lands nor a "lift" when it goes, because finger 0 is older and is
    // the mouse. The fifth frame's +20 is the sum of the moves from 130 to 140 and on to 150.
    const std::vector<std::string> expected = {
        "",
        "0:began@100+0 click held ",
        "0:moved@130+30 1:began@900+0 held ",
        "0:still@130+0 1:still@900+0 held ",
        "0:moved@150+20 1:ended@900+0 held ",
        "0:ended@150+0 lift ",
        "",
    };
    EXPECT_EQ(reader.frames, expected);
    EXPECT_EQ(Input::MousePosition(), Vec2(0, 0)) << "without fingers, the pointer again";
}

TEST(Touches, StrayMovesAndSecondPressesChangeNothingAndLosingFocusCancelsEveryFinger) {
    InputState in;
    EXPECT_FALSE(in.ApplyTouch({Phase::Move, 3, {1, 1}}));
    EXPECT_FALSE(in.ApplyTouch({Phase::Up, 3, {1, 1}}));
    EXPECT_TRUE(in.ApplyTouch({Phase::Down, 3, {1, 1}}));
    // A second press of a finger that is already down is turned away whole: the position checked
    // below stays at (1, 1).
    EXPECT_FALSE(in.ApplyTouch({Phase::Down, 3, {5, 5}}));
    EXPECT_FALSE(in.ApplyTouch({Phase::Down, -1, {5, 5}})) << "-1 is the mouse's";
    ASSERT_EQ(in.Touches().size(), 1u);
    EXPECT_EQ(in.Touches()[0].position, Vec2(1, 1));
    // Clears the press from the event list, so the single event found after ReleaseAll is the
    // cancel.
    in.BeginFrame();
    in.ReleaseAll();
    ASSERT_EQ(in.TouchEvents().size(), 1u);
    EXPECT_EQ(in.TouchEvents()[0].phase, Phase::Cancel);
    // A canceled finger stays readable for the rest of its frame; the next BeginFrame removes it.
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Canceled);
    in.BeginFrame();
    EXPECT_TRUE(in.Touches().empty());
}

TEST(Touches, ALiftedFingerPressesTheButtonUnderItAndACancelledOneDoesNot) {
    UiWorld w;
    GameObject& o = w.Element("Button", {0, 0}, {200, 60});
    o.AddComponent<Image>();
    auto& button = o.AddComponent<Button>();
    SceneFile::ApplyFields(button, {{"onClick", UiWorld::BindProbe("Hit")}}, "Button");
    const Vec2 at = UiWorld::Screen(o);
    // Finger 0 is used in both rounds, which works because the step after each lift has ended the
    // earlier touch. Two rounds and one hit: a press alone must not count either.
    for (const Phase lift : {Phase::Cancel, Phase::Up}) {
        w.world.Touch(Phase::Down, 0, at);
        w.world.Step();
        w.world.Touch(lift, 0, at);
        w.world.Step();
    }
    EXPECT_EQ(w.probe.hits, 1);
}

// Each line gives a frame, the action, the finger, x and y, and '#' starts a comment. Finger 0 is
// used again at frame 7, pressed and lifted within that one frame. Frame 5 is left free for the
// extra finger that the recording test adds.
const char* kTwoFingers =
    "1 touch down 0 120.5 100\n"
    "2 touch move 0 160.25 100\n"
    "2 touch down 1 1000 90   # a second finger\n"
    "3 touch move 1 1000 130.125\n"
    "4 touch up 0 160.25 100\n"
    "6 touch cancel 1 1000 130.125\n"
    "7 touch down 0 10 10\n"
    "7 touch up 0 10 10\n";

// Plays the script into a fresh state from frame 1 and lists each event as frame:phase:finger@x,y,
// with the phase as its enum number. Without BeginFrame ahead of Apply, the events of earlier
// frames would be listed again.
std::vector<std::string> Play(const InputScript& script, int frames) {
    InputState in;
    std::vector<std::string> out;
    for (std::uint64_t f = 1; f <= static_cast<std::uint64_t>(frames); ++f) {
        in.BeginFrame();
        script.Apply(in, f);
        for (const TouchEvent& e : in.TouchEvents())
            out.push_back(std::to_string(f) + ":" + std::to_string(static_cast<int>(e.phase)) +
                          ":" + std::to_string(e.id) + "@" + std::to_string(e.position.x) + "," +
                          std::to_string(e.position.y));
    }
    return out;
}

TEST(Touches, AScriptsFingersAreRecordedAndReplayedExactly) {
    const InputScript script = InputScript::Parse(kTwoFingers, "fingers.txt");
    const std::vector<std::string> played = Play(script, 8);
    ASSERT_EQ(played.size(), 8u);
    EXPECT_EQ(played[1], "2:1:0@160.250000,100.000000");

    InputRecorder recorder;
    InputState live;
    for (std::uint64_t f = 1; f <= 8; ++f) {
        live.BeginFrame();
        script.Apply(live, f);
        // A finger position no short decimal holds must come back the same.
        if (f == 5) live.ApplyTouch({Phase::Down, 4, {1.0f / 3.0f, 700.1f}});
        // The capture has to come after all of this frame's touches and before the next
        // BeginFrame, which drops them.
        recorder.Capture(live, f);
    }
    const InputScript again = InputScript::Parse(recorder.Text(), "recorded.txt");
    std::vector<std::string> expected = played;
    // Frames 1 to 4 hold 1 + 2 + 1 + 1 = 5 events, so the extra press of frame 5 belongs at index
    // 5.
    expected.insert(expected.begin() + 5,
                    "5:0:4@" + std::to_string(1.0f / 3.0f) + "," + std::to_string(700.1f));
    EXPECT_EQ(Play(again, 8), expected) << recorder.Text();
    // The strings above round to six decimals, so the exact floats are compared here on a replayed
    // state. At frame 5 finger 0 is gone and finger 1 is older, which puts finger 4 at index 1.
    InputState replayed;
    for (std::uint64_t f = 1; f <= 5; ++f) {
        replayed.BeginFrame();
        again.Apply(replayed, f);
    }
    ASSERT_EQ(replayed.Touches().size(), 2u);
    EXPECT_EQ(replayed.Touches()[1].position, Vec2(1.0f / 3.0f, 700.1f));
}

TEST(Touches, BadFingerLinesNameTheirLine) {
    // Each pair is a script and the text its refusal must contain, with lines counted from 1. The
    // first three mistakes can be seen in a single line; the others need the fingers followed over
    // several lines, which happens during parsing and not only when the script is played.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 touch press 0 1 1\n", "s.txt:1: touch is followed by down, move, up or cancel"},
        {"1 touch down 0 1\n", "s.txt:1: touch down needs a finger number, x and y"},
        {"1 touch down -2 1 1\n", "s.txt:1: finger numbers start at 0"},
        {"1 touch down 0 1 1\n2 touch down 0 1 1\n", "s.txt:2: finger 0 is already down"},
        {"5 touch move 0 1 1\n1 touch down 1 1 1\n", "s.txt:1: finger 0 is not down at frame 5"},
        // In frame order the lift comes before the press, whatever the lines' order.
        {"9 touch down 2 1 1\n4 touch up 2 1 1\n", "s.txt:2: finger 2 is not down at frame 4"},
    };
    for (const auto& [text, message] : cases) {
        ExpectRefused<std::runtime_error>([&] { InputScript::Parse(text, "s.txt"); }, {message},
                                          text);
    }
}

}  // namespace
}  // namespace vb::test
