/*
 * Drives on-screen sticks with simulated mouse and touch input and checks the tilt they report.
 * The fixture makes each stick 200 by 200 on an unscaled canvas, so its reach is 100 pixels and an
 * offset divided by 100 is the expected tilt. Input is sent first and the world stepped before
 * tilt is read. One test follows a single pointer, the other shows that a stick answers only to
 * the finger that took hold of it.
 */
#include <gtest/gtest.h>

#include "UiWorld.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/UISystem.hpp"

namespace vb::test {
namespace {

class Joysticks : public ::testing::Test {
  protected:
    Joystick& Stick(const char* name, Vec2 at) {
        GameObject& o = w.Element(name, at, {200, 200});
        o.SetTag(name);
        return o.AddComponent<Joystick>();
    }
    void Touch(TouchEvent::Phase phase, int id, Vec2 at) {
        w.world.Touch(phase, id, at);
    }
    UiWorld w;
};

TEST_F(Joysticks, TheHandleFollowsTheMouseWithinItsBaseAndComesBackOnRelease) {
    Joystick& stick = Stick("JoystickMove", {-400, -150});
    const Vec2 c = UiWorld::Screen(stick.gameObject());
    EXPECT_EQ(FindWithTag("JoystickMove"), &stick.gameObject());
    // The offset {300, 400} is 500 long, so limiting the tilt to length 1 gives 300/500 = 0.6 and
    // 400/500 = 0.8.
    const struct {
        Vec2 offset;
        float h, v;
    } cases[] = {
        {{0, 0}, 0, 0},     {{100, 0}, 1, 0},         {{-50, 0}, -0.5f, 0},
        {{0, 60}, 0, 0.6f}, {{300, 400}, 0.6f, 0.8f},  // beyond the base: full tilt along the same
                                                       // line
    };
    w.Press(c);
    w.Step();
    for (const auto& k : cases) {
        w.PointerAt(c + k.offset);
        w.Step();
        EXPECT_NEAR(stick.Horizontal(), k.h, 1e-4) << k.offset.x << "," << k.offset.y;
        EXPECT_NEAR(stick.Vertical(), k.v, 1e-4) << k.offset.x << "," << k.offset.y;
    }
    w.Release(c + Vec2{300, 400});
    w.Step();
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
    EXPECT_FALSE(stick.IsHeld());
    // A press outside the base does nothing.
    w.Press(c + Vec2{150, 0});
    w.Step();
    // Sliding onto the base with the button already down does not take hold; the press itself has
    // to land there.
    w.PointerAt(c + Vec2{50, 0});
    w.Step();
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
    w.Release(c);
    w.Step();
    // Inside the dead zone it reads zero.
    stick.deadZone = 0.2f;
    w.Press(c + Vec2{15, 0});
    w.Step();
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
    // 15 pixels is a tilt of 0.15, under the 0.2 dead zone. 30 pixels reads as a plain 0.3, not
    // rescaled from the zone's edge.
    w.PointerAt(c + Vec2{30, 0});
    w.Step();
    EXPECT_NEAR(stick.Horizontal(), 0.3f, 1e-4);
}

TEST_F(Joysticks, TwoFingersHoldTwoSticksAndRecenteringLetsGo) {
    Joystick& move = Stick("JoystickMove", {-400, -150});
    Joystick& shoot = Stick("JoystickShoot", {400, -150});
    const Vec2 a = UiWorld::Screen(move.gameObject()), b = UiWorld::Screen(shoot.gameObject());
    Touch(TouchEvent::Phase::Down, 0, a);
    Touch(TouchEvent::Phase::Down, 1, b);
    Touch(TouchEvent::Phase::Move, 0, a + Vec2{0, -100});
    Touch(TouchEvent::Phase::Move, 1, b + Vec2{-100, 0});
    // A third finger on a held stick is ignored.
    Touch(TouchEvent::Phase::Down, 2, a + Vec2{50, 0});
    Touch(TouchEvent::Phase::Move, 2, a + Vec2{100, 0});
    w.Step();
    EXPECT_NEAR(move.Vertical(), -1, 1e-4);
    EXPECT_NEAR(move.Horizontal(), 0, 1e-4);
    EXPECT_NEAR(shoot.Horizontal(), -1, 1e-4);
    Touch(TouchEvent::Phase::Up, 2, a + Vec2{100, 0});
    Touch(TouchEvent::Phase::Up, 1, b);
    w.Step();
    EXPECT_NEAR(move.Vertical(), -1, 1e-4) << "the other finger's release";
    EXPECT_EQ(shoot.Direction(), Vec2(0, 0));

    // Pausing re-centres the sticks; the finger still down moves nothing.
    move.Recenter();
    // Finger 0 has not lifted, so this move would give a tilt of 1 if Recenter only zeroed the
    // reading. It must also drop the finger, and a new press, finger 3 below, takes hold again.
    Touch(TouchEvent::Phase::Move, 0, a + Vec2{100, 0});
    w.Step();
    EXPECT_EQ(move.Direction(), Vec2(0, 0));
    Touch(TouchEvent::Phase::Up, 0, a);
    Touch(TouchEvent::Phase::Down, 3, a);
    Touch(TouchEvent::Phase::Move, 3, a + Vec2{100, 0});
    w.Step();
    EXPECT_NEAR(move.Horizontal(), 1, 1e-4);
}

}  // namespace
}  // namespace vb::test
