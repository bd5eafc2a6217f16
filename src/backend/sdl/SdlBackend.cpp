/*
 * Runs the game in an SDL window: opens it with a renderer, turns SDL events into the game's
 * input, paces the frames and shows them. NextFrameTime waits out the rest of a frame; while focus
 * is away it blocks and parks other events in pending_, which PollInput handles ahead of SDL's own
 * queue. Both pass events through HandleWindow, which keeps focus, size and quit up to date.
 * Pointer and touch positions are scaled to screen_, the drawable size in pixels, with y upward.
 * Present draws through the painter and, when a screenshot is wanted, keeps pixels for Screenshot.
 */
#include "backend/sdl/SdlBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <thread>

#include "backend/sdl/PngWriter.hpp"
#include "backend/sdl/SdlPainter.hpp"
#include "platform/Log.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vb {
namespace {

// SDL counts its users per subsystem, so the same mask has to go to SDL_InitSubSystem and
// SDL_QuitSubSystem.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
// Steps per unit of axis travel: values are rounded to multiples of 1/128, which are exact in a
// float.
constexpr float kAxisSteps = 128.0f;
// The shortest time a frame may take without vsync, and the time a steady frame counts.
constexpr double kFrameCap = 1.0 / 60.0;

// Works from scancodes, the place of a key on the board, so the layout the player types with does
// not matter. The three ranges count along with SDL's, so Key has to keep its letters, digits 1 to
// 9 and F1 to F12 in unbroken order. An unknown key gives Key::None, which SetSource ignores.
Key KeyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, so it falls outside the digit range above.
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        default:
            return Key::None;
    }
}

// Buttons without a counterpart give nullopt, and HandlePad then drops the event.
std::optional<PadButton> PadButtonOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return std::nullopt;
    }
}

std::optional<PadAxis> PadAxisOf(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
        default: return std::nullopt;
    }
}

// SDL's -32768 to 32767 (rows down) as the input reads it (y up), in steps.
float AxisValue(PadAxis axis, Sint16 raw) {
    // Dividing by 32767 takes -32768 slightly past -1, which the clamp cuts off; triggers start at
    // 0. A raw 16384 gives 0.50002, which rounds to step 64 and so to 0.5.
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
    if (axis == PadAxis::LeftY || axis == PadAxis::RightY) v = -v;
    return std::round(v * kAxisSteps) / kAxisSteps + 0.0f;  // no -0
}

Key MouseKey(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return Key::Mouse0;
        case SDL_BUTTON_RIGHT:
            return Key::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return Key::Mouse2;
        default:
            return Key::None;
    }
}

// A renderer the player asked for through SDL's own variable; otherwise the software one.
bool RendererAskedFor() {
    const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
    return driver != nullptr && *driver != '\0';
}

}  // namespace

// A constructor that throws gets no destructor call, so each failure below undoes what was set up
// before it. The hints come ahead of SDL_InitSubSystem so that they hold from the first event.
SdlBackend::SdlBackend(const BackendOptions& options)
    : wantScreenshot_(options.wantScreenshot),
      mouseIsFinger_(options.mobile),
      steadyFrames_(options.steadyFrames) {
    // Touches drive the on-screen joysticks themselves; no mouse made of them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other way round as well: with mouseIsFinger_ set, Handle makes a finger of the left
    // button itself, and one from SDL would double it.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const bool software = !RendererAskedFor();
    // Left to itself, SDL opens a GL context to choose how a software renderer reaches the
    // window; the window system's own image needs none.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0)
        throw std::runtime_error(std::string("no window (") + SDL_GetError() +
                                 "): run with --headless");
    window_ = SDL_CreateWindow("Vaultbreak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                               720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // Copied before the clean-up, whose own SDL calls could replace the error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        throw std::runtime_error("no window (" + why + "): run with --headless");
    }
    if (!software)
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Reached either because software was chosen or because the accelerated renderer could not be
    // made.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(kSubsystems);
        throw std::runtime_error("no renderer for the window (" + why + ")");
    }
    SDL_RendererInfo info;
    // The software renderer says it waits for the refresh, but it presents at once.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    painter_ = std::make_unique<SdlPainter>(renderer_);
    UpdateScreenSize();
    // Taken last, so the time spent opening the window is not counted in the first frame.
    lastTick_ = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
    for (auto& [_, pad] : pads_) SDL_GameControllerClose(pad.controller);
    // The painter was built on the renderer, so it goes first; the renderer in turn goes before
    // its window.
    painter_.reset();
    if (target_) SDL_DestroyTexture(target_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

void SdlBackend::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A size of zero leaves the last good one in place, so code that scales by screen_ keeps a
    // usable value.
    if (w > 0 && h > 0) screen_ = {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlBackend::WindowToScreen(float x, float y) const {
    // Window points to drawable pixels (they differ on high-density screens),
    // and rows counted from the bottom.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? screen_.x / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? screen_.y / static_cast<float>(wh) : 1.0f;
    // With a window of 1280 by 720 points on a drawable of 2560 by 1440, the point (100, 50)
    // becomes (200, 1340).
    return {x * sx, screen_.y - y * sy};
}

// The desktop kind of fullscreen keeps the display's mode and stretches the window over it, so the
// drawable size changes and is read again at once.
void SdlBackend::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateScreenSize();
}

void SdlBackend::SetFocused(bool focused) {
    // Minimising can bring both a minimised and a focus-lost event; the listener hears of the
    // change once.
    if (focused == focused_) return;
    focused_ = focused;
    // There is no InputState at hand here, so the release is left for the next PollInput. Without
    // it, a key let go while another window had focus would stay held.
    if (!focused) releaseAll_ = true;
    if (focusListener_) focusListener_(focused);
}

// True means the event was dealt with. It needs no InputState, which lets NextFrameTime call it
// while the game stands still.
bool SdlBackend::HandleWindow(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        quit_ = true;
        return true;
    }
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            SetFocused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            SetFocused(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
        default:
            break;
    }
    return true;
}

// Each key has a byte with one bit per source and counts as held while a bit is set, so one source
// letting go does not release what another still holds.
void SdlBackend::SetSource(InputState& input, Key key, Source source, bool held) {
    if (key == Key::None) return;
    std::uint8_t& s = sources_[static_cast<std::size_t>(key)];
    s = held ? (s | source) : (s & ~source);
    input.SetKey(key, s != 0);
}

void SdlBackend::Handle(const SDL_Event& e, InputState& input) {
    if (HandleWindow(e)) return;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Scancode s = e.key.keysym.scancode;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            // Key repeat is left out, or holding F11 would flip the window back and forth.
            if (down && !e.key.repeat &&
                (s == SDL_SCANCODE_F11 || (alt && s == SDL_SCANCODE_RETURN))) {
                ToggleFullscreen();
                // The press that toggled the window is not passed on as Return; F11 does go on to
                // SetSource.
                if (s == SDL_SCANCODE_RETURN) break;
            }
            SetSource(input, KeyOf(s), kKeyboard, down);
            break;
        }
        case SDL_MOUSEMOTION: {
            // Mouse events SDL made from a touch are skipped, because the finger events already
            // carry it.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 at =
                WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input.SetPointer(at);
            // While the left button stands in for a finger, moving the mouse drags that finger
            // too.
            if (mouseFinger_) input.ApplyTouch({TouchEvent::Phase::Move, *mouseFinger_, at});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 at =
                WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            input.SetPointer(at);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The finger exists from press to release, so a second press or a stray release
            // changes nothing. The break keeps the button from also counting as Mouse0.
            if (mouseIsFinger_ && e.button.button == SDL_BUTTON_LEFT) {
                // The mobile build tried on a PC: the left button is a finger.
                if (down && !mouseFinger_) {
                    mouseFinger_ = nextFinger_++;
                    input.ApplyTouch({TouchEvent::Phase::Down, *mouseFinger_, at});
                } else if (!down && mouseFinger_) {
                    input.ApplyTouch({TouchEvent::Phase::Up, *mouseFinger_, at});
                    mouseFinger_.reset();
                }
                break;
            }
            SetSource(input, MouseKey(e.button.button), kMouse, down);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const std::int64_t finger = e.tfinger.fingerId;
            // SDL's finger ids are swapped for numbers from nextFinger_, which the mouse finger
            // draws from too, so the two cannot share an id.
            if (e.type == SDL_FINGERDOWN) fingers_[finger] = nextFinger_++;
            auto it = fingers_.find(finger);
            // A finger whose press is not on record, such as one forgotten by PollInput after a
            // loss of focus, is ignored until it touches down anew.
            if (it == fingers_.end()) break;
            TouchEvent t;
            t.id = it->second;
            // SDL gives touches as fractions of the window from the top left. On a screen 720
            // high, y 0.25 becomes 540 from the bottom.
            t.position = {e.tfinger.x * screen_.x, (1.0f - e.tfinger.y) * screen_.y};
            t.phase = e.type == SDL_FINGERDOWN ? TouchEvent::Phase::Down
                      : e.type == SDL_FINGERUP ? TouchEvent::Phase::Up
                                               : TouchEvent::Phase::Move;
            input.ApplyTouch(t);
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            HandlePad(e, input);
            break;
        default:
            break;
    }
}

void SdlBackend::Plug(int deviceIndex, InputState& input) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || pads_.count(id)) return;  // told twice: at start-up and as it came
    // Takes the lowest free number: with pads 0 and 1 in use and 0 pulled out, the next one
    // plugged in becomes 0 and pad 1 keeps its number.
    int number = 0;
    for (; number < InputState::kPads; ++number) {
        const bool taken = std::any_of(pads_.begin(), pads_.end(),
                                       [&](const auto& p) { return p.second.number == number; });
        if (!taken) break;
    }
    if (number == InputState::kPads) return;  // more than the game reads
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // Stored under the instance id, which stays with the pad, while a device index can shift as
    // others come and go.
    pads_[id] = Pad{controller, number, {}};
    input.ApplyPad({PadEvent::Kind::Plug, number});
}

void SdlBackend::HandlePad(const SDL_Event& e, InputState& input) {
    // Handled before the lookup because which holds a device index in this event, but an instance
    // id in the others.
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        Plug(e.cdevice.which, input);
        return;
    }
    const auto it = pads_.find(e.type == SDL_CONTROLLERDEVICEREMOVED ? e.cdevice.which
                               : e.type == SDL_CONTROLLERAXISMOTION  ? e.caxis.which
                                                                     : e.cbutton.which);
    if (it == pads_.end()) return;
    Pad& pad = it->second;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEREMOVED:
            // The pull is told first, while pad still refers to a live entry; the erase ends that.
            input.ApplyPad({PadEvent::Kind::Pull, pad.number});
            SDL_GameControllerClose(pad.controller);
            pads_.erase(it);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = PadButtonOf(e.cbutton.button))
                input.ApplyPad({e.type == SDL_CONTROLLERBUTTONDOWN ? PadEvent::Kind::Down
                                                                   : PadEvent::Kind::Up,
                                pad.number, *button});
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const auto axis = PadAxisOf(e.caxis.axis)) {
                const float value = AxisValue(*axis, e.caxis.value);
                float& was = pad.axes[static_cast<std::size_t>(*axis)];
                // Jitter that stays within one step rounds to the same value and is not passed on.
                if (value == was) break;
                was = value;
                input.ApplyPad({PadEvent::Kind::Axis, pad.number, PadButton::A, *axis, value});
            }
            break;
        default:
            break;
    }
}

// Finds the pad by the game's number, not SDL's id. Strengths are clamped and scaled to 16 bits,
// so 0.5 becomes 32767, and 0.25 seconds becomes 250 ms. False means that no such pad is plugged
// in or that SDL refused.
bool SdlBackend::Rumble(int number, float low, float high, double seconds) {
    for (auto& [_, pad] : pads_) {
        if (pad.number != number) continue;
        const auto strength = [](float v) {
            return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f);
        };
        return SDL_GameControllerRumble(pad.controller, strength(low), strength(high),
                                        static_cast<Uint32>(seconds * 1000.0)) == 0;
    }
    return false;
}

void SdlBackend::PollInput(InputState& input) {
    // The release comes before new events, so that a key pressed after focus returned is not wiped
    // out again. The tracking here is cleared along with the input: with its axes back at 0, a
    // stick still pushed is reported at its next movement.
    if (releaseAll_) {
        releaseAll_ = false;
        sources_.fill(0);
        input.ReleaseAll();
        for (auto& [_, pad] : pads_) pad.axes.fill(0.0f);
        fingers_.clear();
        mouseFinger_.reset();
    }
    // Parked events are older than those still in SDL's queue, so they go first to keep presses
    // and releases in order.
    while (!pending_.empty()) {
        const SDL_Event e = pending_.front();
        pending_.pop_front();
        Handle(e, input);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, input);
}

// Returns the seconds the coming frame should count, after waiting where needed.
double SdlBackend::NextFrameTime() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (!focused_) {
        // Nothing runs while the player is away; other events wait their turn.
        while (!focused_ && !quit_) {
            SDL_Event e;
            // The wait ends after 250 ms at the latest and is then started again. HandleWindow is
            // what changes focused_ or quit_ and so ends the loop.
            if (SDL_WaitEventTimeout(&e, 250) && !HandleWindow(e)) pending_.push_back(e);
        }
        // The clock restarts here, so the time away is not charged to the game; the frame counts a
        // sixtieth instead.
        lastTick_ = SDL_GetPerformanceCounter();
        return kFrameCap;
    }
    std::uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastTick_) / freq;
    // A steady run holds every frame to the cap even with vsync, whose refresh
    // may be faster than the sixtieth it counts.
    if ((!vsync_ || steadyFrames_) && dt < kFrameCap) {
        // To the microsecond, not SDL_Delay's millisecond: frames of 16 and 17 ms in turn
        // would show as a stutter of their own.
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameCap - dt));
        // Read again because a sleep can run over, and the next frame has to be measured from the
        // real end of this one.
        now = SDL_GetPerformanceCounter();
        dt = static_cast<double>(now - lastTick_) / freq;
    }
    lastTick_ = now;
    // A stall of two seconds counts as 0.25, which keeps one step of the game from growing too
    // large. A steady run counts a sixtieth even when the frame took longer.
    return steadyFrames_ ? kFrameCap : std::clamp(dt, 0.0, 0.25);
}

void SdlBackend::EnsureTarget() {
    // With target_ left null, Present falls back to reading the pixels from the renderer.
    if (!wantScreenshot_ || !SDL_RenderTargetSupported(renderer_)) return;
    const int w = static_cast<int>(screen_.x), h = static_cast<int>(screen_.y);
    if (target_) {
        int tw = 0, th = 0;
        SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th);
        // A target of the right size is kept; after a resize it is made anew to match screen_.
        if (tw == w && th == h) return;
        SDL_DestroyTexture(target_);
    }
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
}

void SdlBackend::UpdateCursor(Engine& engine) {
    const CursorState& c = engine.GetSystem<RenderSystem>().CursorPicture();
    // The system's pointer shows when the cursor is visible and has no picture of its own.
    const bool system = c.visible && c.picture.empty();
    if (system == systemCursor_) return;
    systemCursor_ = system;
    SDL_ShowCursor(system ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::Present(Engine& engine) {
    UpdateScreenSize();
    EnsureTarget();
    UpdateCursor(engine);
    // Drawing goes into a texture that outlives the present, so Screenshot can read the last frame
    // later.
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    painter_->DrawFrame(engine);
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    } else if (wantScreenshot_) {
        // Without a target the pixels are copied out for each frame, and before SDL_RenderPresent,
        // after which the back buffer's contents are no longer defined.
        lastW_ = static_cast<int>(screen_.x);
        lastH_ = static_cast<int>(screen_.y);
        lastFrame_.resize(static_cast<std::size_t>(lastW_) * lastH_ * 4);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame_.data(),
                             lastW_ * 4);
    }
    drawn_ = true;
    SDL_RenderPresent(renderer_);
}

bool SdlBackend::Screenshot(const std::string& path) {
    if (!drawn_) return false;
    // With a target, the pixels are read here, once, rather than per frame. The size comes from
    // the texture, as the window may have changed since it was drawn.
    if (target_) {
        int w = 0, h = 0;
        SDL_QueryTexture(target_, nullptr, nullptr, &w, &h);
        lastW_ = w;
        lastH_ = h;
        lastFrame_.resize(static_cast<std::size_t>(w) * h * 4);
        SDL_SetRenderTarget(renderer_, target_);
        const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                            lastFrame_.data(), w * 4);
        SDL_SetRenderTarget(renderer_, nullptr);
        if (rc != 0) return false;
    }
    if (lastFrame_.empty()) return false;
    // Sets the alpha byte of each pixel, at 3, 7, 11 and so on, so that blending leaves no
    // see-through places in the PNG.
    for (std::size_t i = 3; i < lastFrame_.size(); i += 4) lastFrame_[i] = 255;
    return WritePng(path, lastW_, lastH_, lastFrame_.data(), lastW_ * 4);
}

}  // namespace vb
