/*
 * Exercises buttons, sliders, toggles, dropdowns and drags through simulated pointer input.
 * Widgets are built from JSON fields, whose bindings call operations on the world's probe, while
 * listeners added in code record what they hear, so both ways of reporting are checked. Pointer
 * positions are screen pixels, with {640, 360} as the middle of the default canvas. Within a test
 * the counts and recorded values carry on from step to step, so inserting or moving a step changes
 * later expectations.
 */
#include <gtest/gtest.h>

#include "UiWorld.hpp"
#include "platform/SceneFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UISystem.hpp"

namespace vb::test {
namespace {

class Widgets : public ::testing::Test {
  protected:
    // Fields are applied last, onto a component already attached to its object. Passing false for
    // the image leaves a widget with no picture of its own, as the slider test does.
    template <class T>
    T& Widget(const std::string& name, Vec2 at, Vec2 size, const Json& fields = Json::object(),
              bool image = true) {
        GameObject& o = w.Element(name, at, size);
        if (image) o.AddComponent<Image>();
        T& t = o.AddComponent<T>();
        SceneFile::ApplyFields(t, fields, name);
        return t;
    }
    UiWorld w;
};

TEST_F(Widgets, AClickOnAButtonCallsItsBoundOperationThenItsListeners) {
    Button& button =
        Widget<Button>("Button", {0, 0}, {200, 60}, {{"onClick", UiWorld::BindProbe("Hit")}});
    std::vector<int> order;
    // Stores the hit count at the moment the listener runs. A 1 means the binding had already
    // counted this click; a 0 would mean the listener came first.
    button.AddListener([&] { order.push_back(w.probe.hits); });
    const Vec2 middle = UiWorld::Screen(button.gameObject());
    EXPECT_EQ(middle, Vec2(640, 360));

    w.Click(middle + Vec2{95, 25});
    EXPECT_EQ(w.probe.hits, 1);
    EXPECT_EQ(order, std::vector<int>{1}) << "the listener runs after the binding";

    // The button reaches 100 pixels sideways and 30 up or down, so 105 and 40 are just outside.
    // Both the press and the release have to land on it for a click.
    const struct {
        const char* name;
        Vec2 press, release;
    } misses[] = {
        {"outside", middle + Vec2{105, 0}, middle + Vec2{105, 0}},
        {"pressed inside, let go outside", middle, middle + Vec2{0, 40}},
        {"pressed outside, let go inside", middle + Vec2{0, -40}, middle},
    };
    for (const auto& m : misses) {
        w.Press(m.press);
        w.Step();
        w.Release(m.release);
        w.Step();
        EXPECT_EQ(w.probe.hits, 1) << m.name;
    }

    button.interactable = false;
    w.Click(middle);
    EXPECT_EQ(w.probe.hits, 1) << "not interactable";
    button.interactable = true;
    button.SetEnabled(false);
    w.Click(middle);
    EXPECT_EQ(w.probe.hits, 1) << "disabled";
    button.SetEnabled(true);
    // A press and a release within one frame is a click too.
    w.Next([&](InputState& in) {
        // The key ends the frame up, so looking only at its final state would miss this click. The
        // order of the two calls matters: down, then up.
        in.SetPointer(middle);
        in.SetKey(Key::Mouse0, true);
        in.SetKey(Key::Mouse0, false);
    });
    w.Step();
    EXPECT_EQ(w.probe.hits, 2);
}

TEST_F(Widgets, WhatIsDrawnOverAButtonTakesItsClicksUnlessItLetsThePointerThrough) {
    Button& button =
        Widget<Button>("Button", {0, 0}, {200, 60}, {{"onClick", UiWorld::BindProbe("Hit")}});
    // A label inside the button lets clicks through to it.
    GameObject& label = w.world.Make("Label", &button.gameObject());
    label.AddComponent<RectTransform>();
    label.AddComponent<Text>().text = "Go";
    w.Click({640, 360});
    EXPECT_EQ(w.probe.hits, 1);
    EXPECT_EQ(&w.world.engine.GetSystem<UISystem>().Raycast({640, 360})->gameObject(),
              &button.gameObject());

    // The cover spans 540 to 840 across, so it lies over the button's middle, and being a later
    // sibling it is in front.
    GameObject& cover = w.Element("Cover", {50, 0}, {300, 300});
    Image& coverImage = cover.AddComponent<Image>();
    w.Click({640, 360});
    EXPECT_EQ(w.probe.hits, 1) << "a panel over the button";
    coverImage.raycastTarget = false;
    w.Click({640, 360});
    EXPECT_EQ(w.probe.hits, 2);
    // A canvas of a higher sorting order is on top of this one.
    coverImage.raycastTarget = true;
    GameObject& top = w.world.Make("Top");
    top.AddComponent<Canvas>().sortingOrder = 5;
    w.canvas.sortingOrder = 1;
    GameObject& other = w.Element("Other", {0, 0}, {50, 50}, &top);
    Button& upper = other.AddComponent<Button>();
    int upperHits = 0;
    upper.AddListener([&] { ++upperHits; });
    // At 10 this canvas is above the other's 5, and its cover, a pointer target again, takes the
    // click before the upper button. Lowering it to 1 lets the same click through to that button.
    w.canvas.sortingOrder = 10;
    w.Click({640, 360});
    EXPECT_EQ(upperHits, 0);
    w.canvas.sortingOrder = 1;
    w.Click({640, 360});
    EXPECT_EQ(upperHits, 1);
}

TEST_F(Widgets, ASliderFollowsThePointerAndReportsEveryChange) {
    Slider& slider = Widget<Slider>("Slider", {0, 0}, {220, 20},
                                    {{"onValueChanged", UiWorld::BindProbe("Value")}}, false);
    std::vector<float> heard;
    slider.AddListener([&](float v) { heard.push_back(v); });
    // The handle's middle runs from 10 to 210 pixels into the 220-pixel track.
    const Vec2 left = UiWorld::Screen(slider.gameObject(), {-100, 0});
    w.Press(left);
    w.Step();
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_TRUE(heard.empty()) << "already 0: no change";
    // Only the distance along the track counts: 100 of the handle's 200 pixels of travel is 0.5,
    // and the 3 pixels upwards change nothing. The later 400 runs past the end and is held at 1.
    w.PointerAt(left + Vec2{100, 3});
    w.Step();
    EXPECT_NEAR(slider.Value(), 0.5f, 1e-5);
    w.PointerAt(left + Vec2{400, 0});
    w.Step();
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    w.Release(left + Vec2{400, 0});
    w.Step();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0], 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(heard[1], 1.0f);
    ASSERT_EQ(w.probe.values.size(), 2u);
    EXPECT_FLOAT_EQ(w.probe.values[1].get<float>(), 1.0f);

    // Setting the value it already has reports nothing, and the second call changes the value
    // silently, so the count stays at 2. The next call is clamped from -3 to 0, which is a change
    // from 0.25 and is reported.
    slider.SetValue(1.0f);
    slider.SetValueWithoutNotify(0.25f);
    EXPECT_EQ(heard.size(), 2u);
    slider.SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_EQ(heard.size(), 3u);

    // Life bars: whole numbers up to a maximum that can shrink under the value.
    slider.wholeNumbers = true;
    slider.SetMaxValue(10);
    slider.SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
    // Lowering the maximum pulls the value down from 4 to 2 and reports it like any other change.
    slider.SetMaxValue(2);
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    EXPECT_FLOAT_EQ(heard.back(), 2.0f);

    slider.interactable = false;
    // This spot would set the slider to its minimum, so the unchanged 2 shows that the click was
    // ignored.
    w.Click(left);
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
}

TEST_F(Widgets, AToggleFlipsOnClickAndReportsItsNewState) {
    Toggle& toggle =
        Widget<Toggle>("Toggle", {0, 0}, {200, 30},
                       {{"isOn", false}, {"onValueChanged", UiWorld::BindProbe("Flag")}});
    std::vector<bool> heard;
    toggle.AddListener([&](bool on) { heard.push_back(on); });
    w.Click({640, 360});
    EXPECT_TRUE(toggle.IsOn());
    w.Click({640, 360});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(w.probe.values, (std::vector<Json>{true, false}));
    // The toggle is already off, so this reports nothing. The silent switch to on makes the last
    // call a real change, and it adds the third entry.
    toggle.SetIsOn(false);
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard.size(), 2u);
    toggle.SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
}

TEST_F(Widgets, ADropdownOpensPicksAnOptionAndClosesOnAClickElsewhere) {
    Dropdown& list = Widget<Dropdown>(
        "List", {0, 100}, {200, 40},
        {{"options", {"EN", "PT", "RU"}}, {"onValueChanged", UiWorld::BindProbe("Index")}});
    Button& under = Widget<Button>("Under", {300, 0}, {200, 40});
    int underHits = 0;
    under.AddListener([&] { ++underHits; });
    std::vector<int> heard;
    list.AddListener([&](int v) { heard.push_back(v); });
    const Vec2 caption = UiWorld::Screen(list.gameObject());
    w.Click(caption);
    ASSERT_TRUE(list.IsExpanded());
    // Rows of the caption's height open below it: "RU" is the third.
    const Vec2 ru = caption - Vec2{0, 120};
    EXPECT_EQ(list.OptionAt(ru), 2);
    w.Click(ru);
    EXPECT_FALSE(list.IsExpanded());
    EXPECT_EQ(list.Value(), 2);
    EXPECT_EQ(list.CaptionText(), "RU");
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(w.probe.values, std::vector<Json>{2});

    // Open, then click on the button under the open list: only the list closes.
    w.Click(caption);
    // The click that closes the list is used up by it, so the button hears only the next one.
    w.Click(UiWorld::Screen(under.gameObject()));
    EXPECT_FALSE(list.IsExpanded());
    EXPECT_EQ(underHits, 0);
    EXPECT_EQ(list.Value(), 2);
    w.Click(UiWorld::Screen(under.gameObject()));
    EXPECT_EQ(underHits, 1);

    // 7 is clamped to 2, the current value, so listeners hear nothing; only the change to 0 is
    // added to the list.
    list.SetValue(7);
    EXPECT_EQ(list.Value(), 2) << "clamped into the options";
    list.SetValue(0);
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));

    // Near the bottom of the canvas the list opens upwards.
    Dropdown& low = Widget<Dropdown>("Low", {0, -340}, {200, 40}, {{"options", {"a", "b"}}});
    // The caption's middle is 20 pixels above the screen's bottom edge, which leaves no room for
    // rows below. Opened upwards, the first option is still the one next to the caption, and a
    // point below it matches no row, hence -1.
    w.Click(UiWorld::Screen(low.gameObject()));
    ASSERT_TRUE(low.IsExpanded());
    EXPECT_EQ(low.OptionAt(UiWorld::Screen(low.gameObject()) + Vec2{0, 40}), 0);
    EXPECT_EQ(low.OptionAt(UiWorld::Screen(low.gameObject()) - Vec2{0, 40}), -1);
}

TEST_F(Widgets, DragsBeginPastAFewPixelsAndReachTheFirstParentThatHandlesThem) {
    GameObject& wire = w.Element("Wire", {0, 0}, {100, 100});
    wire.AddComponent<Image>();
    UiProbe& drags = wire.AddComponent<UiProbe>();
    // This switches on the recording of presses only; the drag handlers record regardless.
    drags.listenDrags = true;
    GameObject& tip = w.Element("Tip", {30, 30}, {20, 20}, &wire);
    tip.AddComponent<Image>();
    w.Press({670, 390});  // on the tip, which has no handlers of its own
    w.Step();
    // One pixel is too little to start a drag, so this step leaves no event.
    w.PointerAt({671, 390});
    w.Step();
    w.PointerAt({700, 400});
    w.Step();
    // This point is far outside the wire, yet the drag and its end still go to the object that
    // began it. The step before reported both a begin and a drag at the same position.
    w.PointerAt({900, 100});
    w.Step();
    w.Release({900, 100});
    w.Step();
    EXPECT_EQ(drags.events, (std::vector<std::string>{"down", "begin@700,400", "drag@700,400",
                                                      "drag@900,100", "end@900,100"}));
}

}  // namespace
}  // namespace vb::test
