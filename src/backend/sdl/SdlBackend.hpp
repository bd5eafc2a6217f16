#pragma once
// The window: SDL2 video, keyboard, mouse, touch and game controllers.
//
// A resizable window, 1280 x 720 to begin with; F11 or Alt+Enter switches
// full screen. The window draws with SDL's software renderer into the
// window system's own image, and no GL driver is loaded: the game's shapes
// need nothing more, and a GL driver costs some 60 MiB and, without a GPU,
// draws slower. SDL's own SDL_RENDER_DRIVER asks for another renderer
// ("opengl", say), which then waits for the screen's refresh (vsync). Frames
// are held to 60 a second where the renderer cannot wait. While the window has lost
// focus no frames run: NextFrameTime waits for the focus to come back, and
// that gap is not counted as frame time (the game's time scale is never
// touched); the focus listener hears of both changes.
//
// Controllers: each one plugged in (up to InputState::kPads) takes the
// lowest free pad number and keeps it until it is pulled out; what it does
// is reported as it comes, as PadEvents (its axes in steps of 1/128, so a
// resting stick's jitter does not flood a recording). What the game makes of
// them (keys, the move axes, the aim, the pad that leads) is Gamepads.hpp's.
// Rumble(pad, ...) shakes a controller by its pad number.
//
// Touches: each SDL finger becomes a finger of the input with a small id of
// its own. On the mobile build the left mouse button is a finger too (and
// no longer the button), so the phone's controls can be tried on a PC.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "backend/Backends.hpp"
#include "platform/Engine.hpp"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_GameController;

namespace vb {

class SdlPainter;

class SdlBackend : public Backend {
  public:
    // Throws std::runtime_error when no window can be opened.
    explicit SdlBackend(const BackendOptions& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollInput(InputState& input) override;
    void Present(Engine& engine) override;
    Vec2 ScreenSize() const override { return screen_; }
    bool QuitRequested() const override { return quit_; }
    double NextFrameTime() override;
    bool Screenshot(const std::string& path) override;
    void SetFocusListener(std::function<void(bool focused)> listener) override {
        focusListener_ = std::move(listener);
    }
    // Motor strengths from 0 to 1, for `seconds`; nothing for a pad number
    // no controller holds. False when the controller cannot rumble.
    bool Rumble(int pad, float low, float high, double seconds);

  private:
    enum Source : std::uint8_t { kKeyboard = 1, kMouse = 2 };
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int number = 0;  // the input's pad number
        std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
    };
    void Handle(const SDL_Event& e, InputState& input);
    // Window events only (quit, focus, size); true when it was one.
    bool HandleWindow(const SDL_Event& e);
    void SetSource(InputState& input, Key key, Source source, bool held);
    void HandlePad(const SDL_Event& e, InputState& input);
    void Plug(int deviceIndex, InputState& input);
    void SetFocused(bool focused);
    void UpdateScreenSize();
    void ToggleFullscreen();
    Vec2 WindowToScreen(float x, float y) const;
    void EnsureTarget();
    void UpdateCursor(Engine& engine);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;  // the frame is kept here for screenshots
    std::unique_ptr<SdlPainter> painter_;
    bool vsync_ = false;
    bool wantScreenshot_ = false;
    std::vector<std::uint8_t> lastFrame_;  // read back when there is no target
    int lastW_ = 0, lastH_ = 0;
    bool drawn_ = false;

    Vec2 screen_{1280, 720};
    bool quit_ = false;
    bool focused_ = true;
    bool releaseAll_ = false;
    bool systemCursor_ = true;
    std::function<void(bool)> focusListener_;
    std::deque<SDL_Event> pending_;
    std::array<std::uint8_t, static_cast<std::size_t>(Key::Count)> sources_{};
    std::map<std::int32_t, Pad> pads_;  // by SDL's joystick instance id
    std::map<std::int64_t, int> fingers_;
    int nextFinger_ = 0;
    bool mouseIsFinger_ = false;  // the mobile build: the left button is a finger
    bool steadyFrames_ = false;   // every frame counts 1/60 s (replays, recordings)
    std::optional<int> mouseFinger_;
    std::uint64_t lastTick_ = 0;
};

}  // namespace vb
