// Game controllers as the game reads them: sticks past their dead zone, the
// buttons and triggers as the controller keys, the right stick as the
// pointer, and one pad leading at a time.
#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "platform/Gamepads.hpp"
#include "platform/InputBindings.hpp"

namespace vb::test {
namespace {

TEST(PadSticks, ADeadZoneReadsNothingAndNoTiltReadsMoreThanAFullOne) {
    // The tilt is rescaled from the edge of the dead zone: with an edge at 0.2, a tilt of 0.6
    // reads (0.6 - 0.2) / (1 - 0.2) = 0.5. The zone is measured on the length, not on each axis:
    // (0.1, -0.15) is about 0.18 long and reads nothing. The strong diagonal is about 1.06 long
    // and is cut to 1.
    const struct {
        Vec2 raw;
        float length;
        const char* why;
    } cases[] = {
        {{0.0f, 0.0f}, 0.0f, "at rest"},
        {{0.19f, 0.0f}, 0.0f, "inside the dead zone"},
        {{0.1f, -0.15f}, 0.0f, "inside it on a slant"},
        {{0.6f, 0.0f}, 0.5f, "half way from its edge to a full tilt"},
        {{0.0f, -1.0f}, 1.0f, "a full tilt"},
        {{1.0f, 1.0f}, 1.0f, "a square gate's corner is no longer than a full tilt"},
        {{0.75f, 0.75f}, 1.0f, "nor is a strong diagonal"},
    };
    for (const auto& c : cases) {
        const Vec2 read = Gamepads::Stick(c.raw);
        EXPECT_NEAR(read.Length(), c.length, 1e-5) << c.why;
        // A reading of zero has no direction to compare.
        if (c.length > 0) {
            EXPECT_NEAR(Vec2::Dot(read.Normalized(), c.raw.Normalized()), 1.0f, 1e-5)
                << c.why << ": the direction is the stick's";
        }
    }
    EXPECT_EQ(Gamepads::Stick({1.0f, 0.0f}), Vec2(1.0f, 0.0f)) << "a straight full tilt is exact";
}

class Pads : public ::testing::Test {
  protected:
    // Press and release each get a step of their own, so that the game sees both changes in
    // separate frames.
    void Tap(PadButton b, int pad = 0) {
        w.PadPress(b, true, pad);
        w.Step();
        w.PadPress(b, false, pad);
        w.Step();
    }
    InputState& in() { return w.input(); }
    const Gamepads& pads() { return w.engine.GetSystem<Gamepads>(); }
    TestWorld w;
};

TEST_F(Pads, TheLeadersButtonsTriggersAndSticksBecomeTheKeysTheAxesAndThePointer) {
    w.Pad({PadEvent::Kind::Plug, 0});
    w.Step();
    EXPECT_TRUE(in().Pad(0).connected);
    // A leader of -1 means that no pad leads yet.
    EXPECT_EQ(pads().Leader(), -1) << "plugged in is not pressed";

    w.PadPress(PadButton::A);
    w.Step();
    EXPECT_EQ(pads().Leader(), 0);
    EXPECT_TRUE(in().WentDown(Key::PadA));
    EXPECT_TRUE(Input::GetButtonDown("UISubmit"));
    // Release and press arrive in the same frame, and both must come through.
    w.PadPress(PadButton::A, false);
    w.PadPress(PadButton::DpadRight);
    w.Step();
    EXPECT_TRUE(in().WentUp(Key::PadA));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f) << "the d-pad walks as keys do";
    w.PadPress(PadButton::DpadRight, false);

    // A trigger counts once it is past half way.
    w.PadTilt(PadAxis::RightTrigger, 0.4f);
    // 0.4 must not count and 0.8 must, on either side of the half-way mark.
    w.Step();
    EXPECT_FALSE(in().Held(Key::PadRightTrigger));
    w.PadTilt(PadAxis::RightTrigger, 0.8f);
    w.Step();
    EXPECT_TRUE(in().WentDown(Key::PadRightTrigger));

    w.PadTilt(PadAxis::LeftX, -0.6f);
    w.PadTilt(PadAxis::LeftY, 0.1f);
    w.Step();
    // The 0.1 on the upright axis would be nothing alone, but the whole tilt is about 0.61 long
    // and so past the dead zone. Both axes therefore keep their share of it.
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), Gamepads::Stick({-0.6f, 0.1f}).x, 1e-6);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), Gamepads::Stick({-0.6f, 0.1f}).y, 1e-6);
    w.PadTilt(PadAxis::LeftX, 0.1f);
    w.PadTilt(PadAxis::LeftY, 0.0f);
    w.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "back inside the dead zone";

    // The right stick puts the pointer its way from the middle, however far it
    // is tilted, and leaves it there when it is let go; the mouse may take it
    // back.
    const float reach = Gamepads::kAimReach * 720;
    // The middle is (640, 360), and the reach is a share of the 720 height in both directions. The
    // later tilt of only 0.6 gives the same distance as this full one.
    w.PadTilt(PadAxis::RightX, 1.0f);
    w.Step();
    EXPECT_EQ(in().Pointer(), Vec2(640 + reach, 360));
    w.PadTilt(PadAxis::RightX, 0.0f);
    w.PadTilt(PadAxis::RightY, -0.6f);
    w.Step();
    EXPECT_EQ(in().Pointer(), Vec2(640, 360 - reach));
    w.PadTilt(PadAxis::RightY, -0.25f);  // springing back
    w.Step();
    EXPECT_EQ(in().Pointer(), Vec2(640, 360 - reach));
    w.PadTilt(PadAxis::RightY, 0.0f);
    w.Step();
    EXPECT_EQ(in().Pointer(), Vec2(640, 360 - reach));
    // With the stick at rest nothing writes the pointer again, so the place set here outlasts the
    // step.
    in().SetPointer({10, 20});
    w.Step();
    EXPECT_EQ(in().Pointer(), Vec2(10, 20));

    // Out-of-range values are held to their range; what cannot be read is refused.
    EXPECT_TRUE(in().ApplyPad({PadEvent::Kind::Axis, 0, PadButton::A, PadAxis::LeftTrigger, -3.0f}));
    EXPECT_EQ(in().Pad(0).Axis(PadAxis::LeftTrigger), 0.0f);
    // Pads count from 0, so kPads is the first number past the last one. A value that is not a
    // number cannot be held to a range and is refused too.
    EXPECT_FALSE(in().ApplyPad({PadEvent::Kind::Down, InputState::kPads, PadButton::A}));
    EXPECT_FALSE(in().ApplyPad({PadEvent::Kind::Axis, 0, PadButton::A, PadAxis::LeftX, NAN}));
}

TEST_F(Pads, TheFirstPadPressedLeadsTheOtherIsNotReadAndAPullLetsGoAndHandsTheLeadOn) {
    w.Pad({PadEvent::Kind::Plug, 0});
    w.PadTilt(PadAxis::LeftX, 0.1f, 1);  // plugs pad 1 in; within the dead zone
    w.Step();
    EXPECT_TRUE(in().Pad(1).connected);
    EXPECT_EQ(pads().Leader(), -1);

    // A stick past its dead zone counts as a press when the lead is given.
    w.PadTilt(PadAxis::LeftX, -1.0f, 1);
    w.Step();
    ASSERT_EQ(pads().Leader(), 1) << "pad 1 pressed first";
    w.PadTilt(PadAxis::LeftX, 1.0f, 0);
    w.PadPress(PadButton::Start, true, 0);
    w.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f) << "the other pad does not pull against it";
    EXPECT_FALSE(in().Held(Key::PadStart));

    // A button and a trigger are held on purpose as the pad is pulled, so that their release can
    // be seen.
    w.PadPress(PadButton::X, true, 1);
    w.PadTilt(PadAxis::RightTrigger, 1.0f, 1);
    w.Step();
    ASSERT_TRUE(in().Held(Key::PadX));
    w.Pad({PadEvent::Kind::Pull, 1});
    w.Step();
    EXPECT_TRUE(pads().LeaderPulled());
    EXPECT_EQ(Input::PadPulled(), true);
    EXPECT_EQ(pads().Leader(), -1);
    EXPECT_TRUE(in().WentUp(Key::PadX)) << "nothing stays held";
    EXPECT_TRUE(in().WentUp(Key::PadRightTrigger));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    w.Step();
    EXPECT_FALSE(pads().LeaderPulled()) << "told for one frame";

    // Pad 0 still holds its stick and Start: it leads with its next press.
    EXPECT_EQ(pads().Leader(), -1);
    // A new press is what gives the lead. From then on all that the pad holds is read, including
    // the stick and Start that went down while the other pad led.
    w.PadPress(PadButton::B, true, 0);
    w.Step();
    EXPECT_EQ(pads().Leader(), 0);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_TRUE(in().Held(Key::PadStart));
    EXPECT_TRUE(in().Held(Key::PadB));
}

TEST_F(Pads, KeysSetByHandAreLeftAloneUntilThePadChangesThem) {
    // Tests and scripts may press the controller keys themselves.
    in().SetKey(Key::PadBack, true);
    in().SetControllerAxis("Vertical", 0.5f);
    // Several frames with idle pads must not overwrite what was set by hand.
    w.Step(3);
    EXPECT_TRUE(in().Held(Key::PadBack));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.5f);
    // The pad's own press and release take the key over, and the release leaves it up.
    Tap(PadButton::Back);
    EXPECT_FALSE(in().Held(Key::PadBack));
}

TEST_F(Pads, ALostWindowLetsGoOfWhatThePadsHeldAndKeepsThemIn) {
    w.PadPress(PadButton::LeftShoulder);
    w.PadTilt(PadAxis::LeftY, 1.0f);
    w.Step();
    ASSERT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // The pad's state is cleared at once, while the controller keys and axes follow at the next
    // step. The pad stays connected and keeps the lead, unlike after a pull.
    in().ReleaseAll();
    EXPECT_TRUE(in().Pad(0).connected);
    EXPECT_FALSE(in().Pad(0).Held(PadButton::LeftShoulder));
    EXPECT_EQ(in().Pad(0).Axis(PadAxis::LeftY), 0.0f);
    w.Step();
    EXPECT_FALSE(in().Held(Key::PadLeftShoulder));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(pads().Leader(), 0);
}

}  // namespace
}  // namespace vb::test
