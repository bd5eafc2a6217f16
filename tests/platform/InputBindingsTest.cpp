/*
 * Drives the engine's InputBindings with simulated keys, buttons and stick, and checks what Input
 * then reports for actions and axes. The fixture gives each test its own TestWorld; tests rebind
 * through Bind, Capture or the JSON calls, then compare Keys and Pad or step the world and read
 * Input. Slots 0 and 1 hold keys and kPadSlot a controller button. A key already bound to another
 * rebindable slot is traded for the old one rather than shared.
 */
#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "platform/InputBindings.hpp"

namespace vb::test {
namespace {

using Keys = std::vector<Key>;

class Bindings : public ::testing::Test {
  protected:
    // The step in the middle gives the world one frame with the key down; without it the press and
    // the release would both come before the same step.
    void Tap(Key key) {
        w.Press(key);
        w.Step();
        w.Release(key);
        w.Step();
    }
    TestWorld w;
    // Must stay below w: members are initialised in the order they are declared, and this
    // reference comes out of w's engine.
    InputBindings& b = w.engine.GetSystem<InputBindings>();
};

TEST_F(Bindings, AKeyTakenFromAnotherActionLeavesItTheOldKeyAndBadBindsAreRefused) {
    // MoveUp starts as W, UpArrow and MoveDown as S, DownArrow. MoveUp takes S, so its old W goes
    // to the very slot S came from.
    b.Bind("MoveUp", 0, Key::S);  // S was walking down
    EXPECT_EQ(b.Keys("MoveUp"), (Keys{Key::S, Key::UpArrow}));
    EXPECT_EQ(b.Keys("MoveDown"), (Keys{Key::W, Key::DownArrow}));
    b.Bind("MoveUp", 0, Key::UpArrow);  // from its own other slot: the two trade
    EXPECT_EQ(b.Keys("MoveUp"), (Keys{Key::UpArrow, Key::S}));
    b.Bind("MoveUp", 1, Key::None);
    EXPECT_EQ(b.Keys("MoveUp"), (Keys{Key::UpArrow, Key::None}));
    EXPECT_FALSE(b.AreDefaults());

    // Refused in turn: a controller button for a key slot, a key for slot 2, a UI action and an
    // unknown action. Binding an unknown action throws invalid_argument, reading one throws
    // out_of_range.
    EXPECT_THROW(b.Bind("MoveUp", 0, Key::PadA), std::invalid_argument);
    EXPECT_THROW(b.Bind("MoveUp", 2, Key::K), std::invalid_argument);
    EXPECT_THROW(b.Bind("UICancel", 0, Key::K), std::invalid_argument);  // the UI's own
    EXPECT_THROW(b.Bind("Jump", 0, Key::K), std::invalid_argument);
    EXPECT_THROW(Input::GetButton("Jump"), std::out_of_range);

    b.ResetToDefaults();
    EXPECT_TRUE(b.AreDefaults());
    EXPECT_EQ(b.Keys("MoveUp"), (Keys{Key::W, Key::UpArrow}));
}

TEST_F(Bindings, TheAxesFollowTheBoundKeysThenTheControllersStick) {
    // L pushes D out of slot 0, so D must read 0 below, while RightArrow in slot 1 and the
    // controller's PadRight still move right.
    b.Bind("MoveRight", 0, Key::L);
    const struct {
        Key held;
        float horizontal;
    } cases[] = {{Key::L, 1}, {Key::D, 0}, {Key::RightArrow, 1}, {Key::PadRight, 1}, {Key::A, -1}};
    for (const auto& c : cases) {
        w.input().SetKey(c.held, true);
        w.Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << KeyName(c.held);
        EXPECT_EQ(Input::GetButton("MoveRight"), c.horizontal > 0) << KeyName(c.held);
        // No step is needed here: the next pass sets its own key and its one step takes in both
        // changes. After the last pass the step below the stick does it.
        w.input().SetKey(c.held, false);
    }
    w.input().SetControllerAxis("Horizontal", 0.4f);
    w.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.4f);
    w.input().SetKey(Key::A, true);  // a key held wins over the stick
    w.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(Bindings, ACaptureTakesTheNextKeyAloneAndEscapeGivesUp) {
    w.input().SetKey(Key::W, true);
    w.Step();
    ASSERT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    b.Capture("MoveDown", 1);
    w.Step();
    // While it waits nothing reads, not even a key held from before.
    EXPECT_TRUE(b.IsCapturing());
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_FALSE(Input::GetButton("MoveUp"));

    // K replaces DownArrow in slot 1, and the capture ends in the same step. Only the going down
    // is hidden; K still counts as held, so the next step already reads it as MoveDown.
    w.Press(Key::K);
    w.Step();
    EXPECT_FALSE(b.IsCapturing());
    EXPECT_EQ(b.Keys("MoveDown"), (Keys{Key::S, Key::K}));
    EXPECT_FALSE(w.input().WentDown(Key::K));  // taken: no other reader saw it go down
    EXPECT_TRUE(w.input().Held(Key::K));
    w.Step();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);  // W up and K down cancel out
    w.input().SetKey(Key::W, false);
    w.Step();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);

    // Escape or the controller's way back gives up; the controller's other
    // buttons bind nothing.
    const int changes = b.Changes();
    for (Key back : {Key::Escape, Key::PadB}) {
        b.Capture("MoveDown", 0);
        Tap(Key::PadA);
        EXPECT_TRUE(b.IsCapturing());
        // Pressed without Tap, because WentDown has to be asked in the frame of the press; Tap
        // would have stepped past it.
        w.Press(back);
        w.Step();
        EXPECT_FALSE(b.IsCapturing()) << KeyName(back);
        EXPECT_FALSE(w.input().WentDown(back)) << KeyName(back);
        w.Release(back);
    }
    EXPECT_EQ(b.Keys("MoveDown"), (Keys{Key::S, Key::K}));
    EXPECT_EQ(b.Changes(), changes);
}

TEST_F(Bindings, APadSlotTradesButtonsAndTheButtonsOutOfTheBoxGiveWayToTheOnesChosen) {
    constexpr int pad = InputBindings::kPadSlot;
    EXPECT_EQ(b.Pad("Fire"), Key::PadRightTrigger);
    EXPECT_EQ(b.At("Fire", pad), Key::PadRightTrigger);
    EXPECT_EQ(b.At("Fire", 0), Key::Mouse0);
    b.Bind("Fire", pad, Key::PadA);  // A was Interact's
    EXPECT_EQ(b.Pad("Fire"), Key::PadA);
    EXPECT_EQ(b.Pad("Interact"), Key::PadRightTrigger);
    EXPECT_FALSE(b.AreDefaults());

    // Reads the action in the one step where the key is down, then steps again with it up, so that
    // no call leaves a key held for the next.
    const auto held = [&](Key k, const char* action) {
        w.input().SetKey(k, true);
        w.Step();
        const bool is = Input::GetButton(action);
        w.input().SetKey(k, false);
        w.Step();
        return is;
    };
    EXPECT_TRUE(held(Key::PadA, "Fire"));
    EXPECT_FALSE(held(Key::PadA, "Interact"));
    EXPECT_TRUE(held(Key::PadA, "UISubmit")) << "the UI keeps its own";
    EXPECT_TRUE(held(Key::PadRightShoulder, "Fire")) << "a button out of the box still fires";
    // Fire answered to PadRightShoulder without having it in its slot. Once Dash's slot holds that
    // button Fire loses it, while PadY, which no slot has taken, still dashes.
    b.Bind("Dash", pad, Key::PadRightShoulder);
    EXPECT_TRUE(held(Key::PadRightShoulder, "Dash"));
    EXPECT_FALSE(held(Key::PadRightShoulder, "Fire")) << "until a slot takes it";
    EXPECT_TRUE(held(Key::PadY, "Dash"));

    EXPECT_THROW(b.Bind("Fire", pad, Key::K), std::invalid_argument);
    EXPECT_THROW(b.Bind("Fire", pad + 1, Key::PadA), std::invalid_argument);
    EXPECT_THROW(b.Bind("UISubmit", pad, Key::PadA), std::invalid_argument);
    b.Bind("Fire", pad, Key::None);
    EXPECT_EQ(b.Pad("Fire"), Key::None);
    b.ResetToDefaults();
    EXPECT_TRUE(b.AreDefaults());
    EXPECT_EQ(b.Pad("Interact"), Key::PadA);
}

TEST_F(Bindings, APadCaptureTakesTheNextControllerButtonAndBackOrEscapeGivesUp) {
    constexpr int pad = InputBindings::kPadSlot;
    b.Capture("Crouch", pad);
    Tap(Key::K);  // keys are not for this slot
    EXPECT_TRUE(b.IsCapturing());
    // Crouch held PadB, so taking PadLeftTrigger from Dash leaves Dash with PadB, the same trade
    // that Bind makes.
    w.Press(Key::PadLeftTrigger);  // Dash's out of the box
    w.Step();
    EXPECT_FALSE(b.IsCapturing());
    EXPECT_EQ(b.Pad("Crouch"), Key::PadLeftTrigger);
    EXPECT_EQ(b.Pad("Dash"), Key::PadB);
    EXPECT_FALSE(w.input().WentDown(Key::PadLeftTrigger));
    w.Release(Key::PadLeftTrigger);
    w.Step();

    // PadB gives up a key capture but is an ordinary choice for the pad slot, where PadBack gives
    // up instead. Dash already holds PadB, so its slot reads the same afterwards.
    b.Capture("Dash", pad);
    Tap(Key::PadB);  // B is a button like any other here
    EXPECT_EQ(b.Pad("Dash"), Key::PadB);
    const int changes = b.Changes();
    for (Key back : {Key::PadBack, Key::Escape}) {
        b.Capture("Dash", pad);
        Tap(back);
        EXPECT_FALSE(b.IsCapturing()) << KeyName(back);
    }
    EXPECT_EQ(b.Changes(), changes);
}

TEST_F(Bindings, BindingsComeBackFromTheirJsonAndAnEntryThatCannotBeReadKeepsItsDefaults) {
    b.Bind("MoveLeft", 0, Key::J);
    b.Bind("MoveLeft", 1, Key::Mouse2);
    const Json saved = b.ToJson();
    EXPECT_FALSE(saved.contains("UISubmit"));  // only what a player can change

    // A second world still at its defaults, so that equal keys after loading can only come from
    // the JSON.
    TestWorld other;
    InputBindings& again = other.engine.GetSystem<InputBindings>();
    ASSERT_TRUE(again.AreDefaults());
    std::vector<std::string> problems;
    again.FromJson(saved, problems);
    EXPECT_TRUE(problems.empty());
    for (const std::string& action : b.RebindableActions())
        EXPECT_EQ(again.Keys(action), b.Keys(action)) << action;

    // Five entries are problems: an unknown key name, a controller button among keys, three keys
    // for two slots, an unknown action and a UI action. MoveLeft is readable, None being a valid
    // empty slot, and replaces the J and Mouse2 loaded before.
    const Json odd = {{"MoveUp", {"Nope"}}, {"MoveDown", {"PadA"}}, {"MoveRight", {"L", "K", "M"}},
                      {"Jump", {"Space"}},  {"UIUp", {"I"}},        {"MoveLeft", {"None", "Q"}}};
    problems.clear();
    again.FromJson(odd, problems);
    EXPECT_EQ(problems.size(), 5u);
    for (const char* kept : {"MoveUp", "MoveDown", "MoveRight"})
        EXPECT_EQ(again.Keys(kept), again.Defaults(kept)) << kept;
    EXPECT_EQ(again.Keys("MoveLeft"), (Keys{Key::None, Key::Q}));
    EXPECT_EQ(again.Keys("UIUp"), (Keys{Key::UpArrow, Key::None}));

    // The pad slots, the same way.
    b.Bind("PushPull", InputBindings::kPadSlot, Key::PadY);
    b.Bind("Pause", InputBindings::kPadSlot, Key::None);
    problems.clear();
    again.PadFromJson(b.PadToJson(), problems);
    EXPECT_TRUE(problems.empty());
    for (const std::string& action : b.RebindableActions())
        EXPECT_EQ(again.Pad(action), b.Pad(action)) << action;
    // Three problems: K is no controller button, Dash has a list where a single name belongs, and
    // UISubmit cannot be rebound. Crouch's entry is still applied.
    const Json oddPads = {{"Fire", "K"}, {"Dash", {"PadY"}}, {"UISubmit", "PadX"}, {"Crouch", "PadLeftTrigger"}};
    problems.clear();
    again.PadFromJson(oddPads, problems);
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_EQ(again.Pad("Fire"), Key::PadRightTrigger);
    EXPECT_EQ(again.Pad("Crouch"), Key::PadLeftTrigger);
}

}  // namespace
}  // namespace vb::test
