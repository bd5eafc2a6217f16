#pragma once
// Input: keys, mouse buttons, the pointer and the raw axes.
//
// Screen positions are in pixels with the origin at the bottom-left corner
// and y growing upwards. "Horizontal" is -1 (A, Left) to 1 (D, Right) and
// "Vertical" -1 (S, Down) to 1 (W, Up); opposite keys cancel. A game
// controller's stick feeds the same axes where no key is held. The keys of
// the axes and of every named action are the player's to change
// (InputBindings.hpp): game code reads actions and axes, not keys, for
// anything a player may rebind.
//
// Touches: each finger has an id (a small whole number, its own from the
// moment it goes down until it lifts), a position and a phase for the frame:
// Began, Moved, Stationary, then Ended in the frame it lifts, or Canceled when
// the system took it away (the window lost focus). Fingers are kept
// oldest first. The UI takes fingers as fingers (two can hold two joysticks);
// for the game's own reading the oldest finger also stands for the left
// mouse button and the pointer, as a phone game expects of a tap.
//
// Game controllers: up to kPads at once, each a number (0 to kPads - 1) of
// its own from the moment it is plugged in until it is pulled out. The
// backends and input scripts report what each does (PadEvent): its buttons
// and d-pad going down and up, and its axes, the sticks from -1 to 1 (y up,
// as on the screen) and the triggers from 0 to 1. What the game reads of them
// (the controller's keys PadA ... PadRight, the sticks' axes and aim, the pad
// that leads) is worked out right after input is polled (Gamepads.hpp).
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"

namespace vb {

enum class Key : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,  // left, right, middle button
    // A game controller's buttons, their own keys so that rebinding the
    // keyboard never takes a control away from the controller.
    PadA, PadB, PadX, PadY, PadBack, PadStart, PadLeftShoulder, PadRightShoulder,
    PadLeftTrigger, PadRightTrigger, PadUp, PadDown, PadLeft, PadRight,
    Count
};

std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };
inline bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// A finger as the game reads it in one frame.
struct Touch {
    int fingerId = 0;
    Vec2 position{};       // screen pixels, origin bottom-left
    Vec2 deltaPosition{};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// One thing a finger did, in the order it came: what the backends and input
// scripts feed, the recorder writes and the UI replays.
struct TouchEvent {
    // Cancel: lifted by the system, not the player; it presses no button.
    enum class Phase : std::uint8_t { Down, Move, Up, Cancel };
    Phase phase = Phase::Down;
    int id = 0;       // >= 0
    Vec2 position{};  // screen pixels, origin bottom-left
};

// A game controller's own buttons and axes, as it reports them.
enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadAxisName(PadAxis axis);
std::optional<PadAxis> PadAxisFromName(std::string_view name);
// The controller key a pad button reads as (PadButton::A is Key::PadA).
Key PadKey(PadButton button);
inline bool IsTrigger(PadAxis axis) {
    return axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
}

// One thing a controller did, in the order it came: what the backends and
// input scripts feed and the recorder writes.
struct PadEvent {
    // Plug: plugged in; Pull: pulled out (what it held lets go).
    enum class Kind : std::uint8_t { Plug, Pull, Down, Up, Axis };
    Kind kind = Kind::Plug;
    int pad = 0;  // 0 to InputState::kPads - 1
    PadButton button = PadButton::A;
    PadAxis axis = PadAxis::LeftX;
    float value = 0.0f;  // an axis's
};

// A controller as it stands.
struct PadState {
    bool connected = false;
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> buttons{};
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};

    bool Held(PadButton b) const { return buttons[static_cast<std::size_t>(b)]; }
    float Axis(PadAxis a) const { return axes[static_cast<std::size_t>(a)]; }
};

// What the backends and the input script write and the game reads.
class InputState {
public:
    // Forgets what went down or up in the previous frame.
    void BeginFrame();
    void SetKey(Key key, bool held);
    // `byPad`: the pads' reading (Gamepads), which a recording need not write,
    // since a replay of the pads' own events makes it again.
    void SetPointer(Vec2 screen, bool byPad = false) {
        pointer_ = screen;
        pointerByPad_ = byPad;
    }
    // A game controller's analog value for an axis (-1 to 1).
    void SetControllerAxis(const std::string& axis, float value, bool byPad = false) {
        controllerAxes_[axis] = {value, byPad};
    }
    // Lets go of every key and of every controller's buttons and sticks, and
    // cancels every finger (the window lost focus); the controllers stay in.
    void ReleaseAll();
    // A finger goes down, moves or lifts now. A second press of a finger that
    // is down, or a move or lift of one that is not, changes nothing (false).
    bool ApplyTouch(const TouchEvent& e);
    // A controller is plugged in, pulled out, presses, lets go or moves an
    // axis now. An event of a controller that is not in plugs it in first (a
    // Plug of its own, before it). Axis values are held to their range. False,
    // and nothing changes, for a pad number out of range, a value that is not
    // a number, or a Plug or Pull that finds the controller as it asks.
    bool ApplyPad(const PadEvent& e);

    // Marks a key's press of this frame as used (the UI took it): it no
    // longer reads as gone down this frame, though it stays held.
    void Consume(Key key) { down_[Index(key)] = false; }

    bool Held(Key key) const { return held_[Index(key)]; }
    bool WentDown(Key key) const { return down_[Index(key)]; }
    bool WentUp(Key key) const { return up_[Index(key)]; }
    Vec2 Pointer() const { return pointer_; }
    // With the keys as they come out of the box; Input::GetAxisRaw follows the
    // player's bindings.
    float AxisRaw(std::string_view axis) const;
    float ControllerAxis(std::string_view axis) const {
        auto it = controllerAxes_.find(axis);
        return it == controllerAxes_.end() ? 0.0f : it->second.value;
    }
    // Whether the pads set the pointer, or an axis, last.
    bool PointerByPad() const { return pointerByPad_; }
    bool ControllerAxisByPad(std::string_view axis) const {
        auto it = controllerAxes_.find(axis);
        return it != controllerAxes_.end() && it->second.byPad;
    }
    // The fingers of this frame, oldest first (those lifted in it included).
    const std::vector<Touch>& Touches() const { return touches_; }
    // What the fingers did this frame, in order.
    const std::vector<TouchEvent>& TouchEvents() const { return touchEvents_; }
    // Throws std::out_of_range for a pad number out of range.
    const PadState& Pad(int pad) const { return pads_.at(static_cast<std::size_t>(pad)); }
    // What the controllers did this frame, in order.
    const std::vector<PadEvent>& PadEvents() const { return padEvents_; }

    static constexpr int kPads = 4;

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    Vec2 pointer_{};
    bool pointerByPad_ = false;
    struct AxisValue {
        float value = 0.0f;
        bool byPad = false;
    };
    std::map<std::string, AxisValue, std::less<>> controllerAxes_;
    std::vector<Touch> touches_;
    std::vector<TouchEvent> touchEvents_;
    std::array<PadState, kPads> pads_{};
    std::vector<PadEvent> padEvents_;
};

// The facade game code calls; reads the running engine's input.
class Input {
public:
    // -1, 0 or 1 from the axis's bound keys, else the controller's stick.
    static float GetAxisRaw(std::string_view axis);
    // A named action (InputBindings.hpp): held, pressed or let go this frame
    // through any of its keys. Throws std::out_of_range for an unknown name.
    static bool GetButton(std::string_view action);
    static bool GetButtonDown(std::string_view action);
    static bool GetButtonUp(std::string_view action);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // 0 left, 1 right, 2 middle. The oldest finger presses button 0 too.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The pointer, or the oldest finger's position while one is down.
    static Vec2 MousePosition();
    static int TouchCount();
    // Throws std::out_of_range past TouchCount().
    static Touch GetTouch(int index);
    // The game controller that leads (Gamepads.hpp), or -1; and whether the
    // one that led was pulled out this frame.
    static int LeadingPad();
    static bool PadPulled();
};

}  // namespace vb
