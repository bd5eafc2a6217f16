// Menus by keyboard and game controller: the UI's own keys reach what the
// mouse could click, and what they take the game does not see.
#include <gtest/gtest.h>

#include "UiWorld.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UISystem.hpp"

namespace vb::test {
namespace {

// Counts the Escape presses the game's own code would see.
class EscapeReader : public Component {
  public:
    int seen = 0;
    void OnFrame() override { seen += Input::GetKeyDown(Key::Escape); }
};

class Navigation : public ::testing::Test {
  protected:
    Button& MakeButton(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = w.Element(name, at, {220, 50}, parent);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        b.AddListener([this, name] { pressed.push_back(name); });
        return b;
    }
    void Tap(Key key) {
        w.world.Press(key);
        w.Step();
        w.world.Release(key);
        w.Step();
    }
    std::string Chosen() {
        Selectable* s = ui().Selected();
        return s ? s->gameObject().Name() : "";
    }
    UISystem& ui() { return w.world.engine.GetSystem<UISystem>(); }

    UiWorld w;
    std::vector<std::string> pressed;
};

TEST_F(Navigation, ArrowsWalkWhatTheMouseCouldClickAndConfirmPressesIt) {
    MakeButton("Play", {0, 100});
    MakeButton("Settings", {0, 0});
    MakeButton("Quit", {0, -100});
    Button& off = MakeButton("Off", {0, -200});
    off.interactable = false;
    MakeButton("Mouse only", {400, 0}).navigable = false;
    w.Step();
    EXPECT_EQ(Chosen(), "");

    // The first press chooses the top one and does nothing else.
    Tap(Key::Return);
    EXPECT_EQ(Chosen(), "Play");
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(ui().ShowsFocus());
    const struct {
        Key key;
        const char* then;
    } walk[] = {{Key::DownArrow, "Settings"},
                {Key::PadDown, "Quit"},
                {Key::DownArrow, "Play"},  // round to the top: "Off" cannot be used
                {Key::UpArrow, "Quit"},
                {Key::RightArrow, "Quit"}};
    for (const auto& step : walk) {
        Tap(step.key);
        EXPECT_EQ(Chosen(), step.then) << KeyName(step.key);
    }
    Tap(Key::PadA);
    EXPECT_EQ(pressed, std::vector<std::string>{"Quit"});

    // A panel over the menu keeps the keys to itself.
    // It comes with the choice on its first button, and gives it back when it closes.
    GameObject& panel = w.Element("Panel", {0, 0}, {1280, 720});
    panel.AddComponent<Image>();
    MakeButton("Yes", {-150, 0}, &panel);
    MakeButton("No", {150, 0}, &panel);
    w.Step();
    EXPECT_EQ(Chosen(), "Yes");
    Tap(Key::DownArrow);  // nothing below, nor above
    EXPECT_EQ(Chosen(), "Yes");
    Tap(Key::RightArrow);
    EXPECT_EQ(Chosen(), "No");
    panel.SetActive(false);
    w.Step();
    EXPECT_EQ(Chosen(), "Play");

    // Moving the mouse hides the ring and the choice stays for the next key;
    // a panel opening then leaves the keys alone.
    w.PointerAt({10, 10});
    w.Step();
    w.PointerAt({20, 10});
    w.Step();
    EXPECT_FALSE(ui().ShowsFocus());
    panel.SetActive(true);
    w.Step();
    EXPECT_EQ(Chosen(), "Play");
    EXPECT_FALSE(ui().ShowsFocus());
    Tap(Key::DownArrow);
    EXPECT_EQ(Chosen(), "Yes");
    EXPECT_TRUE(ui().ShowsFocus());
}

TEST_F(Navigation, BackPressesTheTopCancelButtonAndOnlyThenHidesEscapeFromTheGame) {
    EscapeReader& game = w.world.Make("Game").AddComponent<EscapeReader>();
    MakeButton("Play", {0, 0});
    w.Step();
    Tap(Key::Escape);
    EXPECT_EQ(game.seen, 1);  // nothing to go back to: the game has it

    GameObject& panel = w.Element("Settings", {0, 0}, {1280, 720});
    panel.AddComponent<Image>();
    MakeButton("Close", {0, 200}, &panel).isCancel = true;
    // A cancel button the pointer cannot reach is not pressed.
    MakeButton("Hidden", {0, -300}).isCancel = true;
    w.Step();
    const struct {
        Key key;
        int pressedSoFar;
    } backs[] = {{Key::Escape, 1}, {Key::PadBack, 2}, {Key::PadB, 3}};
    for (const auto& back : backs) {
        Tap(back.key);
        EXPECT_EQ(static_cast<int>(pressed.size()), back.pressedSoFar) << KeyName(back.key);
    }
    EXPECT_EQ(pressed, (std::vector<std::string>{"Close", "Close", "Close"}));
    EXPECT_EQ(game.seen, 1);
}

TEST_F(Navigation, ASliderTakesLeftAndRightAndAnOpenListTakesTheKeysUntilItCloses) {
    GameObject& s = w.Element("Music", {0, 100}, {300, 30});
    Slider& slider = s.AddComponent<Slider>();
    slider.value = 0.5f;
    GameObject& d = w.Element("Language", {0, 0}, {300, 40});
    Dropdown& list = d.AddComponent<Dropdown>();
    list.options = {"English", "Português", "Español"};
    std::vector<int> chosen;
    list.AddListener([&](int v) { chosen.push_back(v); });
    EscapeReader& game = w.world.Make("Game").AddComponent<EscapeReader>();
    w.Step();

    Tap(Key::DownArrow);
    ASSERT_EQ(Chosen(), "Music");
    Tap(Key::RightArrow);
    Tap(Key::RightArrow);
    EXPECT_NEAR(slider.Value(), 0.7f, 1e-5);
    Tap(Key::LeftArrow);
    EXPECT_NEAR(slider.Value(), 0.6f, 1e-5);

    Tap(Key::DownArrow);
    ASSERT_EQ(Chosen(), "Language");
    Tap(Key::Return);
    EXPECT_TRUE(list.IsExpanded());
    Tap(Key::DownArrow);
    Tap(Key::DownArrow);
    Tap(Key::DownArrow);  // no further than the last
    EXPECT_EQ(Chosen(), "Language");
    EXPECT_TRUE(chosen.empty());  // nothing is chosen by looking
    Tap(Key::Return);
    EXPECT_FALSE(list.IsExpanded());
    EXPECT_EQ(chosen, std::vector<int>{2});

    Tap(Key::Return);
    Tap(Key::UpArrow);
    Tap(Key::Escape);  // closes the list unchanged, and the game never sees it
    EXPECT_FALSE(list.IsExpanded());
    EXPECT_EQ(list.Value(), 2);
    EXPECT_EQ(game.seen, 0);
}

}  // namespace
}  // namespace vb::test
