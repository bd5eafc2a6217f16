/*
 * Drives the SDL backend through an engine and checks what the game's input, clock, screenshots
 * and haptics make of it. Keyboard, mouse, finger and window events are pushed onto SDL's own
 * queue, while the controller tests change a virtual joystick and let SDL turn that into events.
 * Either way a test makes a change, runs Frame(), which asks the backend for a time step and hands
 * it to the engine, and then reads the result. The last test records a live controller session as
 * text and replays it in a world without a window.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "PngReader.hpp"
#include "TestWorld.hpp"
#include "backend/sdl/SdlBackend.hpp"
#include "backend/sdl/SdlRumble.hpp"
#include "platform/Gamepads.hpp"
#include "platform/InputScript.hpp"
#include "platform/haptics/Haptics.hpp"
#include "platform/render/DrawWorld.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/UISystem.hpp"
#include "platform/ui/UiWorld.hpp"

namespace vb::test {
namespace {

// The window on SDL's dummy video driver: no display needed.
class SdlWindow : public ::testing::Test {
  protected:
    // When the backend cannot be built, GTEST_SKIP returns from SetUp and the test body is passed
    // over, but TearDown still runs, with sdl null. The engine gets a plain pointer; the fixture
    // stays the owner.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        BackendOptions options;
        options.wantScreenshot = true;
        try {
            sdl = std::make_unique<SdlBackend>(options);
        } catch (const std::runtime_error& e) {
            GTEST_SKIP() << e.what();
        }
        w.world.engine.SetBackend(sdl.get());
        sdl->SetFocusListener([this](bool focused) { focus.push_back(focused); });
    }
    // Members are destroyed in reverse order, so sdl goes before the engine inside w. Detaching
    // first keeps the engine from holding a pointer to a dead backend.
    void TearDown() override { w.world.engine.SetBackend(nullptr); }

    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure, so anything but 1 fails the test.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // NextFrameTime() can block while the window lacks focus, so once a focus loss has been taken
    // in, a test must arrange for the gain before calling this again.
    void Frame() { w.world.engine.Frame(sdl->NextFrameTime()); }
    InputState& input() { return w.world.engine.input(); }

    UiWorld w{{1280, 720}, false};
    std::unique_ptr<SdlBackend> sdl;
    std::vector<bool> focus;
};

TEST_F(SdlWindow, KeysMouseAndTouchesReachTheGame) {
    EXPECT_EQ(sdl->ScreenSize(), Vec2(1280, 720));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_UP));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20;  // rows from the top in SDL
    Push(motion);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 100;
    press.button.y = 20;
    Push(press);
    Frame();
    EXPECT_EQ(input().AxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(input().AxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(input().Held(vb::Key::Mouse1));
    // SDL counts rows from the top and the game from the bottom, so 20 becomes 720 - 20 = 700.
    EXPECT_EQ(input().Pointer(), Vec2(100, 700));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_D));
    Frame();
    EXPECT_EQ(input().AxisRaw("Horizontal"), 0.0f);
    EXPECT_TRUE(input().WentUp(vb::Key::D));

    // A finger on the on-screen joystick, in SDL's 0-to-1 window units.
    GameObject& stickObject = w.Element("Stick", {-440, -160}, {200, 200});
    // The stick is placed from the screen's centre: 640 - 440 = 200 and 360 - 160 = 200. It
    // reaches 100 pixels each way, so a finger dragged to x = 250 reads (250 - 200) / 100 = 0.5.
    Joystick& stick = stickObject.AddComponent<Joystick>();
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 200.0f / 1280.0f;
    finger.tfinger.y = 1.0f - 200.0f / 720.0f;
    Push(finger);
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.x = 250.0f / 1280.0f;
    Push(finger);
    Frame();
    EXPECT_TRUE(stick.IsHeld());
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-3);
    EXPECT_FALSE(input().Held(vb::Key::Mouse0)) << "touches make no mouse clicks";
}

TEST_F(SdlWindow, OnTheMobileBuildTheLeftButtonIsAFingerAndNotAClick) {
    // The fixture built a desktop backend. It is detached before it is destroyed, so that the
    // engine does not point at it while the mobile one is built.
    w.world.engine.SetBackend(nullptr);
    sdl.reset();
    BackendOptions options;
    options.mobile = true;
    sdl = std::make_unique<SdlBackend>(options);
    w.world.engine.SetBackend(sdl.get());
    GameObject& stickObject = w.Element("Stick", {-440, -160}, {200, 200});
    Joystick& stick = stickObject.AddComponent<Joystick>();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 200;
    press.button.y = 520;  // (200, 200) from the bottom
    Push(press);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 150;
    motion.motion.y = 520;
    Push(motion);
    Frame();
    ASSERT_EQ(input().Touches().size(), 1u);
    EXPECT_EQ(input().Touches()[0].position, Vec2(150, 200));
    EXPECT_FALSE(input().Held(vb::Key::Mouse0));
    EXPECT_TRUE(stick.IsHeld());
    EXPECT_NEAR(stick.Horizontal(), -0.5f, 1e-3);
    press.type = SDL_MOUSEBUTTONUP;
    press.button.x = 150;
    Push(press);
    Frame();
    // The ended touch is still listed in the frame in which it lifts, so its phase can be read
    // here.
    EXPECT_EQ(input().Touches()[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(stick.IsHeld());
}

TEST_F(SdlWindow, NoFramesRunWhileTheWindowLacksFocusAndTheGapIsNotCounted) {
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    Frame();
    EXPECT_TRUE(input().Held(vb::Key::W));
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
    EXPECT_EQ(focus, std::vector<bool>{false});

    const auto start = std::chrono::steady_clock::now();
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&e);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_E;
        SDL_PushEvent(&key);
    });
    // Blocks until the thread's focus event arrives. Counting the 0.3 s away would give a step
    // about nine times the 1/30 allowed below.
    const double dt = sdl->NextFrameTime();
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The thread pushes E after the focus event, so joining here makes sure E has been pushed
    // before the engine frame runs. A thread destroyed while still joinable would end the program.
    later.join();
    EXPECT_GE(waited, 0.25) << "it waited for the focus";
    EXPECT_LE(dt, 1.0 / 30.0) << "the time away is not frame time";
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    const double gameTime = w.world.engine.clock().gameTime;
    w.world.engine.Frame(dt);
    EXPECT_NEAR(w.world.engine.clock().gameTime - gameTime, dt, 1e-9);
    EXPECT_FALSE(input().Held(vb::Key::W)) << "keys held when the focus went are let go";
    EXPECT_TRUE(input().Held(vb::Key::E)) << "what came while waiting is not lost";
}

TEST_F(SdlWindow, TheWindowsLastFrameBecomesAScreenshot) {
    w.MakeCamera(1.0f, Color{0, 1, 0, 1});
    w.world.Make("Dot").AddComponent<SpriteRenderer>().sprite = "red";
    const std::string path = testing::TempDir() + "vb-window-" + std::to_string(getpid()) + ".png";
    EXPECT_FALSE(sdl->Screenshot(path)) << "nothing drawn yet";
    Frame();
    ASSERT_TRUE(sdl->Screenshot(path));
    const DecodedPng png = ReadPngFile(path);
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 720);
    const auto at = [&](int x, int y) {
        // Four bytes a pixel, rows from the top without padding: (640, 360) starts at (360 * 1280
        // + 640) * 4 = 1845760.
        const std::size_t i = (static_cast<std::size_t>(y) * 1280 + x) * 4;
        return std::array<int, 3>{png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
    };
    EXPECT_EQ(at(640, 360), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(10, 10), (std::array<int, 3>{0, 255, 0}));
}

// A game controller made inside the process: SDL's virtual joystick with a
// controller's layout, which SDL maps as it maps a real pad, so its presses
// take the road a real one's take (controller events, the backend, the
// input, the bindings). It needs no device: the suite's machines have none.
class VirtualPad {
  public:
    // Attaching gives a device index, which can shift as pads come and go, so the pad is opened at
    // once and reached through its handle afterwards.
    VirtualPad() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        // The rumble callback gets this pointer back, so the object must stay at one address while
        // it is attached.
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumbles.emplace_back(low, high);
            return 0;
        };
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) throw std::runtime_error(SDL_GetError());
        joystick_ = SDL_JoystickOpen(index);
        if (!joystick_) throw std::runtime_error(SDL_GetError());
    }
    ~VirtualPad() { Pull(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // SDL takes up a virtual button or axis value at its next joystick update, so the change is
    // looked for after the following Frame().
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    // SDL's own units: -32768 to 32767, rows down.
    void Axis(SDL_GameControllerAxis a, Sint16 raw) { SDL_JoystickSetVirtualAxis(joystick_, a, raw); }
    // 0 to 1: a trigger's whole travel is the virtual axis's whole range.
    void Trigger(SDL_GameControllerAxis a, float pressed) {
        // 0 gives -32768 and 1 gives 32767; 0.2 gives -32768 + 13107 = -19661.
        Axis(a, static_cast<Sint16>(-32768 + pressed * 65535.0f));
    }
    // Unplugs the pad by closing the handle and then detaching the device. The id is read first
    // because the handle is dead after closing, and the device is searched for by id because
    // indices shift. A second call finds joystick_ null and returns, so a test may pull a pad that
    // is destroyed later.
    void Pull() {
        if (!joystick_) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

    std::vector<std::pair<Uint16, Uint16>> rumbles;

  private:
    SDL_Joystick* joystick_ = nullptr;
};

class SdlPads : public SdlWindow {
  protected:
    void SetUp() override {
        SdlWindow::SetUp();
        // The dummy window never has the keyboard's focus, which SDL otherwise
        // asks of a window before it passes on a controller's events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    // The hint belongs to the whole process, not to this window, so it is switched off for the
    // tests that follow.
    void TearDown() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
        SdlWindow::TearDown();
    }
    bool Held(vb::Key k) { return input().Held(k); }
};

TEST_F(SdlPads, APadPluggedInPressedTiltedAndPulledOutReachesTheGameAsAPadDoes) {
    auto pad = std::make_unique<VirtualPad>();
    Frame();
    ASSERT_TRUE(input().Pad(0).connected) << "plugged in: pad 0";
    EXPECT_EQ(Input::LeadingPad(), -1);

    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 19661);   // 0.6 right
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // all the way up
    pad->Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    Frame();
    EXPECT_EQ(Input::LeadingPad(), 0);
    EXPECT_TRUE(Input::GetButtonDown("Interact"));
    EXPECT_TRUE(Input::GetButton("Fire")) << "the right trigger";
    // The expected tilt goes through Gamepads::Stick as well, so the test need not repeat its
    // shaping. 19661 / 32767 is 0.6, and SDL's -32768 for up turns into +1.
    const Vec2 stick = Gamepads::Stick({0.6f, 1.0f});
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), stick.x, 0.01f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), stick.y, 0.01f) << "up is up";

    pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    pad->Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.2f);
    pad->Button(SDL_CONTROLLER_BUTTON_A, false);
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Frame();
    // The pointer is set out from the centre, (640, 360), and full left moves it by kAimReach
    // screen heights.
    EXPECT_EQ(input().Pointer(), Vec2(640 - Gamepads::kAimReach * 720, 360))
        << "the right stick aims left";
    EXPECT_FALSE(Input::GetButton("Fire"));
    EXPECT_FALSE(Held(vb::Key::PadA));
    EXPECT_TRUE(Input::GetButtonDown("UIDown"));

    pad->Button(SDL_CONTROLLER_BUTTON_Y, true);
    Frame();
    ASSERT_TRUE(Input::GetButton("Dash"));
    // Pulled with Y down and the left stick still tilted, so both the button and the axis have
    // something to let go of.
    pad.reset();
    Frame();
    EXPECT_TRUE(Input::PadPulled());
    EXPECT_FALSE(input().Pad(0).connected);
    EXPECT_FALSE(Input::GetButton("Dash")) << "what it held lets go";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(SdlPads, TwoPadsTakeANumberEachAndTheFirstPressedLeadsAlone) {
    VirtualPad first, second;
    Frame();
    ASSERT_TRUE(input().Pad(0).connected);
    ASSERT_TRUE(input().Pad(1).connected);
    second.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frame();
    EXPECT_EQ(Input::LeadingPad(), 1);
    // second leads by now, so first's stick and Start must not come through while second's full
    // left still does.
    first.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    first.Button(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_FALSE(Input::GetButton("Pause"));

    // Pulled out and plugged in again, a pad takes the lowest free number.
    second.Pull();
    Frame();
    EXPECT_TRUE(Input::PadPulled());
    VirtualPad third;
    Frame();
    EXPECT_TRUE(input().Pad(1).connected);
    // first has kept its stick right and Start down since before the leader went. Neither makes it
    // the leader now, and nor does releasing Start.
    first.Button(SDL_CONTROLLER_BUTTON_START, false);
    Frame();
    EXPECT_EQ(Input::LeadingPad(), -1) << "letting go is no press";
    first.Button(SDL_CONTROLLER_BUTTON_X, true);
    Frame();
    EXPECT_EQ(Input::LeadingPad(), 0) << "its next press";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
}

TEST_F(SdlPads, RumbleShakesThePadThatLeadsAndNoOther) {
    Haptics& haptics = w.world.engine.GetSystem<Haptics>();
    haptics.SetDevice(MakeSdlRumbleDevice(*sdl));
    // idle attaches first and is pad 0, so a rumble sent to the lowest number and not to the
    // leader would be caught.
    VirtualPad idle, held;
    Frame();
    haptics.Play(HapticKind::MediumImpact);
    EXPECT_TRUE(idle.rumbles.empty() && held.rumbles.empty()) << "none leads yet";
    held.Button(SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    haptics.Play(HapticKind::HeavyImpact);
    EXPECT_TRUE(idle.rumbles.empty());
    ASSERT_EQ(held.rumbles.size(), 1u);
    EXPECT_GT(held.rumbles[0].first, 0);
    EXPECT_GT(held.rumbles[0].second, 0);
    // The device was made over this test's backend, which is destroyed before the engine, so it is
    // taken off while both exist.
    haptics.SetDevice(nullptr);
}

TEST_F(SdlPads, ASessionRecordedInTheWindowReplaysHeadlessToTheSameInput) {
    InputRecorder recorder;
    w.world.engine.AddInputFeed([&](InputState& in, std::uint64_t f) { recorder.Capture(in, f); });
    // What the game made of each frame's input.
    struct Seen {
        std::vector<bool> keys;
        float horizontal, vertical;
        Vec2 pointer;
        int leader;
        // Floats are compared exactly, so the recorded text has to bring back the very same
        // values.
        bool operator==(const Seen&) const = default;
    };
    // Input's static calls name no engine, so the live frames are all read before the headless
    // world is made.
    const auto look = [](Engine& engine) {
        Seen s{{}, Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical"),
               engine.input().Pointer(), Input::LeadingPad()};
        for (const char* action : {"Fire", "Dash", "Interact", "Pause", "UISubmit", "UIUp"})
            s.keys.push_back(Input::GetButton(action));
        return s;
    };
    std::vector<Seen> live;
    {
        VirtualPad pad;
        // One change a frame, eleven frames in all. The last step does nothing, so that a frame
        // after the pull is recorded too.
        const std::vector<std::function<void()>> steps = {
            [&] { pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 9000); },
            [&] { pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000); },
            [&] { pad.Button(SDL_CONTROLLER_BUTTON_A, true); },
            [&] { pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9f); },
            [&] { pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 20000); },
            [&] { pad.Button(SDL_CONTROLLER_BUTTON_A, false); },
            [&] { pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true); },
            [&] { pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0); },
            [&] { pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f); },
            [&] { pad.Pull(); },
            [] {},
        };
        for (const auto& step : steps) {
            step();
            Frame();
            live.push_back(look(w.world.engine));
        }
    }
    const InputScript script = InputScript::Parse(recorder.Text(), "recorded.txt");
    TestWorld headless;
    headless.engine.AddInputFeed([&](InputState& in, std::uint64_t f) { script.Apply(in, f); });
    for (std::size_t f = 0; f < live.size(); ++f) {
        // The script goes by frame number, so the headless world takes one Step() for each live
        // frame.
        headless.Step();
        EXPECT_TRUE(look(headless.engine) == live[f]) << "frame " << f + 1 << " of\n" << recorder.Text();
    }
    EXPECT_NE(recorder.Text().find("pad axis LeftX"), std::string::npos) << recorder.Text();
    EXPECT_NE(recorder.Text().find("pad pull"), std::string::npos) << recorder.Text();
}

}  // namespace
}  // namespace vb::test
