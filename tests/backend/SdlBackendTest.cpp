/*
 * Runs the real SDL backend under a game world and checks what passes between them: input events,
 * focus changes, frame times and pictures. Tests push SDL events into the queue and then run a
 * frame, which asks the backend for its frame time and hands that to the engine. The results are
 * read from the engine's input state, an on-screen joystick, the recorded focus changes or a
 * screenshot file. SDL counts rows from the top and the game from the bottom, so heights are
 * turned over in the expected values.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "PngReader.hpp"
#include "backend/sdl/SdlBackend.hpp"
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
    void SetUp() override {
        // The 0 keeps a driver already set in the environment, so the tests can also be run on
        // another one.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        BackendOptions options;
        options.wantScreenshot = true;
        try {
            sdl = std::make_unique<SdlBackend>(options);
        } catch (const std::runtime_error& e) {
            // Where SDL can't open a window the test is skipped with the reason, and does not
            // count as failed.
            GTEST_SKIP() << e.what();
        }
        w.world.engine.SetBackend(sdl.get());
        sdl->SetFocusListener([this](bool focused) { focus.push_back(focused); });
    }
    // Members are destroyed in reverse order, so the backend goes before the world; the engine
    // must let go of it first.
    void TearDown() override { w.world.engine.SetBackend(nullptr); }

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
    // The frame time is asked for first, and that call can block while the window has no focus.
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
    // Row 20 from the top of a window 720 high is 700 from the bottom.
    EXPECT_EQ(input().Pointer(), Vec2(100, 700));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_D));
    Frame();
    EXPECT_EQ(input().AxisRaw("Horizontal"), 0.0f);
    EXPECT_TRUE(input().WentUp(vb::Key::D));

    // A finger on the on-screen joystick, in SDL's 0-to-1 window units.
    GameObject& stickObject = w.Element("Stick", {-440, -160}, {200, 200});
    Joystick& stick = stickObject.AddComponent<Joystick>();
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 200.0f / 1280.0f;
    // SDL's touch heights also run down from the top, so 200 pixels from the bottom is 1 -
    // 200/720.
    finger.tfinger.y = 1.0f - 200.0f / 720.0f;
    Push(finger);
    finger.type = SDL_FINGERMOTION;
    // The finger moves 50 pixels right of the centre. The stick reaches 100 pixels to each side,
    // so it reads 0.5.
    finger.tfinger.x = 250.0f / 1280.0f;
    Push(finger);
    Frame();
    EXPECT_TRUE(stick.IsHeld());
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-3);
    EXPECT_FALSE(input().Held(vb::Key::Mouse0)) << "touches make no mouse clicks";
}

TEST_F(SdlWindow, OnTheMobileBuildTheLeftButtonIsAFingerAndNotAClick) {
    // The engine lets go of the desktop backend before it is destroyed, and only then is the
    // mobile one made and attached.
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
    // The press and the move arrive in the same frame and belong to one finger, so there is one
    // touch, at its latest position.
    ASSERT_EQ(input().Touches().size(), 1u);
    EXPECT_EQ(input().Touches()[0].position, Vec2(150, 200));
    EXPECT_FALSE(input().Held(vb::Key::Mouse0));
    EXPECT_TRUE(stick.IsHeld());
    EXPECT_NEAR(stick.Horizontal(), -0.5f, 1e-3);
    press.type = SDL_MOUSEBUTTONUP;
    press.button.x = 150;
    Push(press);
    Frame();
    // A lifted finger stays in the list for the frame in which it ends, so that the game can see
    // it go.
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
    // The next call blocks this thread, so the focus has to come back from another one. The key is
    // pushed after it to show that later events survive the wait.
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
    const double dt = sdl->NextFrameTime();
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    later.join();
    // The bound lies a little under the 300 ms sleep, because the clock starts before the thread
    // does and timers are not exact.
    EXPECT_GE(waited, 0.25) << "it waited for the focus";
    EXPECT_LE(dt, 1.0 / 30.0) << "the time away is not frame time";
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    const double gameTime = w.world.engine.clock().gameTime;
    // The measured dt is passed on directly, as the Frame helper would ask the backend for a new
    // time.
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
        const std::size_t i = (static_cast<std::size_t>(y) * 1280 + x) * 4;
        // Alpha is left out, so only the visible colour is compared.
        return std::array<int, 3>{png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
    };
    // The sprite sits in the middle of the view, and the corner shows the camera's green
    // background.
    EXPECT_EQ(at(640, 360), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(10, 10), (std::array<int, 3>{0, 255, 0}));
}

}  // namespace
}  // namespace vb::test
