/*
 * Keeps the state of keys, fingers and pads, together with what changed in the current frame, and
 * answers the game's reads from it. Events enter through SetKey, ApplyTouch and ApplyPad, which
 * update the standing state and note the change. BeginFrame has to run before a frame's events,
 * because it clears those notes while held keys and pad states carry over. The static Input calls
 * work on the current engine: keys, fingers and the pointer come from InputState, actions and axes
 * go through InputBindings, and the leading pad comes from Gamepads.
 */
#include "platform/Input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Gamepads.hpp"
#include "platform/InputBindings.hpp"

namespace vb {
namespace {
// The order must be that of Key, because KeyName indexes by the enum's value and FromName turns an
// index back into a key. A missing name would still compile: the later ones would shift and the
// last would be empty.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Space", "Escape", "Return", "Tab",
    "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1", "F2", "F3", "F4", "F5", "F6", "F7",
    "F8", "F9", "F10", "F11", "F12", "Mouse0", "Mouse1", "Mouse2", "PadA", "PadB", "PadX",
    "PadY", "PadBack", "PadStart", "PadLeftShoulder", "PadRightShoulder", "PadLeftTrigger",
    "PadRightTrigger", "PadUp", "PadDown", "PadLeft", "PadRight"};

constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kPadButtonNames =
    {"A",  "B",  "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder",
     "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::array<std::string_view, static_cast<std::size_t>(PadAxis::Count)> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// Casts the index of the exact, case-sensitive match to the enum, so it only suits enums that
// count up from 0 in the table's order.
template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

// Other button numbers become Key::None, which SetKey never marks, so they read as not pressed.
Key MouseKey(int button) {
    switch (button) {
        case 0: return Key::Mouse0;
        case 1: return Key::Mouse1;
        case 2: return Key::Mouse2;
        default: return Key::None;
    }
}
}  // namespace

std::string_view KeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

std::optional<Key> KeyFromName(std::string_view name) {
    const auto key = FromName<Key>(kKeyNames, name);
    // "None" is in the table, but it names no key, so it is refused like an unknown name.
    return key == Key::None ? std::nullopt : key;
}

std::string_view PadButtonName(PadButton b) { return kPadButtonNames[static_cast<std::size_t>(b)]; }
std::optional<PadButton> PadButtonFromName(std::string_view name) {
    return FromName<PadButton>(kPadButtonNames, name);
}
std::string_view PadAxisName(PadAxis a) { return kPadAxisNames[static_cast<std::size_t>(a)]; }
std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    return FromName<PadAxis>(kPadAxisNames, name);
}

// Spelled out because the two enums do not run in parallel: Key has the triggers between the
// shoulders and the d-pad. DpadUp is number 8, yet the eighth key after PadA is PadLeftTrigger.
Key PadKey(PadButton b) {
    switch (b) {
        case PadButton::A: return Key::PadA;
        case PadButton::B: return Key::PadB;
        case PadButton::X: return Key::PadX;
        case PadButton::Y: return Key::PadY;
        case PadButton::Back: return Key::PadBack;
        case PadButton::Start: return Key::PadStart;
        case PadButton::LeftShoulder: return Key::PadLeftShoulder;
        case PadButton::RightShoulder: return Key::PadRightShoulder;
        case PadButton::DpadUp: return Key::PadUp;
        case PadButton::DpadDown: return Key::PadDown;
        case PadButton::DpadLeft: return Key::PadLeft;
        case PadButton::DpadRight: return Key::PadRight;
        case PadButton::Count: break;
    }
    return Key::None;
}

void InputState::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    // Fingers that lifted stayed in the list for the frame of their lift, so that readers could
    // see it; they go now.
    std::erase_if(touches_, [](const Touch& t) { return Lifted(t.phase); });
    // Movement starts again from zero, and a finger without an event this frame stays Stationary.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    touchEvents_.clear();
    padEvents_.clear();
}

bool InputState::ApplyPad(const PadEvent& e) {
    // The number check covers every kind of event, also those that make no use of the value.
    if (e.pad < 0 || e.pad >= kPads || !std::isfinite(e.value)) return false;
    PadState& pad = pads_[static_cast<std::size_t>(e.pad)];
    switch (e.kind) {
        case PadEvent::Kind::Plug:
            if (pad.connected) return false;
            pad = PadState{};
            pad.connected = true;
            break;
        case PadEvent::Kind::Pull:
            if (!pad.connected) return false;
            // The whole state is cleared at once; no Up events are made for the buttons that were
            // held.
            pad = PadState{};
            break;
        case PadEvent::Kind::Down:
        case PadEvent::Kind::Up:
        case PadEvent::Kind::Axis: {
            // The nested call records its Plug before this event is added, so a reader of the
            // events meets the plug first. The reference `pad` stays valid, since pads_ is a fixed
            // array.
            if (!pad.connected) ApplyPad({PadEvent::Kind::Plug, e.pad});
            PadEvent applied = e;
            if (e.kind == PadEvent::Kind::Axis) {
                // State and recorded event share the clamped value: a trigger at -0.3 becomes 0
                // and a stick at 1.2 becomes 1.
                applied.value = std::clamp(e.value, IsTrigger(e.axis) ? 0.0f : -1.0f, 1.0f);
                pad.axes[static_cast<std::size_t>(e.axis)] = applied.value;
            } else {
                pad.buttons[static_cast<std::size_t>(e.button)] = e.kind == PadEvent::Kind::Down;
            }
            padEvents_.push_back(applied);
            return true;
        }
    }
    padEvents_.push_back(e);
    return true;
}

bool InputState::ApplyTouch(const TouchEvent& e) {
    // A finger that lifted this frame is passed over, so its id can go down again before the next
    // BeginFrame.
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
        return t.fingerId == e.id && !Lifted(t.phase);
    });
    if (e.phase == TouchEvent::Phase::Down) {
        if (it != touches_.end() || e.id < 0) return false;
        // Lifted and pressed again in one frame: the new press is what counts.
        std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == e.id; });
        touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
    } else {
        if (it == touches_.end()) return false;
        // Adds up over the frame: moves of 5 and then 3 pixels to the right read as 8.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        if (e.phase == TouchEvent::Phase::Up) {
            it->phase = TouchPhase::Ended;
        } else if (e.phase == TouchEvent::Phase::Cancel) {
            it->phase = TouchPhase::Canceled;
        } else if (it->phase != TouchPhase::Began) {
            it->phase = TouchPhase::Moved;
        }
    }
    touchEvents_.push_back(e);
    return true;
}

// Only a change of state marks an edge, so repeated reports of a held key are no new press. A key
// pressed and let go within one frame ends up not held, with both its down and up marks set.
void InputState::SetKey(Key key, bool held) {
    if (key == Key::None) return;
    const std::size_t i = Index(key);
    if (held && !held_[i]) down_[i] = true;
    if (!held && held_[i]) up_[i] = true;
    held_[i] = held;
}

void InputState::ReleaseAll() {
    // Starts at 1 to pass over Key::None.
    for (std::size_t i = 1; i < kKeys; ++i) SetKey(static_cast<Key>(i), false);
    for (int p = 0; p < kPads; ++p) {
        // A copy, because ApplyPad changes the live state during the loops. Going through ApplyPad
        // also puts each release among the frame's pad events.
        const PadState pad = pads_[static_cast<std::size_t>(p)];
        if (!pad.connected) continue;
        for (std::size_t b = 0; b < pad.buttons.size(); ++b)
            if (pad.buttons[b]) ApplyPad({PadEvent::Kind::Up, p, static_cast<PadButton>(b)});
        for (std::size_t a = 0; a < pad.axes.size(); ++a)
            if (pad.axes[a] != 0.0f)
                ApplyPad({PadEvent::Kind::Axis, p, PadButton::A, static_cast<PadAxis>(a), 0.0f});
    }
    // Collected first, so that ApplyTouch does not change touches_ while it is being walked. Each
    // lift is at the finger's last position and so adds no movement.
    std::vector<TouchEvent> lifts;
    for (const Touch& t : touches_)
        if (!Lifted(t.phase)) lifts.push_back({TouchEvent::Phase::Cancel, t.fingerId, t.position});
    for (const TouchEvent& e : lifts) ApplyTouch(e);
}

float InputState::AxisRaw(std::string_view axis) const {
    float keys = 0.0f;
    if (axis == "Horizontal") {
        keys = static_cast<float>((Held(Key::D) || Held(Key::RightArrow)) -
                                  (Held(Key::A) || Held(Key::LeftArrow)));
    } else if (axis == "Vertical") {
        keys = static_cast<float>((Held(Key::W) || Held(Key::UpArrow)) -
                                  (Held(Key::S) || Held(Key::DownArrow)));
    }
    // Opposite keys give 1 - 1 = 0, which counts as no key: the controller's value is then read.
    return keys != 0.0f ? keys : ControllerAxis(axis);
}

float Input::GetAxisRaw(std::string_view axis) {
    Engine& e = Engine::Current();
    return e.GetSystem<InputBindings>().Axis(e.input(), axis);
}
bool Input::GetButton(std::string_view action) {
    Engine& e = Engine::Current();
    return e.GetSystem<InputBindings>().Held(e.input(), action);
}
bool Input::GetButtonDown(std::string_view action) {
    Engine& e = Engine::Current();
    return e.GetSystem<InputBindings>().WentDown(e.input(), action);
}
bool Input::GetButtonUp(std::string_view action) {
    Engine& e = Engine::Current();
    return e.GetSystem<InputBindings>().WentUp(e.input(), action);
}
bool Input::GetKey(Key key) { return Engine::Current().input().Held(key); }
bool Input::GetKeyDown(Key key) { return Engine::Current().input().WentDown(key); }
bool Input::GetKeyUp(Key key) { return Engine::Current().input().WentUp(key); }
namespace {
// New fingers are added at the back, so the front is the oldest. It may be one that lifted this
// frame; the pointer holds only until the list changes.
const Touch* OldestFinger() {
    const std::vector<Touch>& touches = Engine::Current().input().Touches();
    return touches.empty() ? nullptr : &touches.front();
}
}  // namespace

bool Input::GetMouseButton(int b) {
    const Touch* t = b == 0 ? OldestFinger() : nullptr;
    // In the frame of its lift the finger no longer holds the button, while GetMouseButtonUp reads
    // true.
    return GetKey(MouseKey(b)) || (t && !Lifted(t->phase));
}
bool Input::GetMouseButtonDown(int b) {
    const Touch* t = b == 0 ? OldestFinger() : nullptr;
    return GetKeyDown(MouseKey(b)) || (t && t->phase == TouchPhase::Began);
}
bool Input::GetMouseButtonUp(int b) {
    const Touch* t = b == 0 ? OldestFinger() : nullptr;
    return GetKeyUp(MouseKey(b)) || (t && Lifted(t->phase));
}
Vec2 Input::MousePosition() {
    const Touch* t = OldestFinger();
    // A finger that lifted this frame still gives its position, so the release of a tap is read
    // where the tap was.
    return t ? t->position : Engine::Current().input().Pointer();
}
int Input::TouchCount() { return static_cast<int>(Engine::Current().input().Touches().size()); }
Touch Input::GetTouch(int index) {
    // A negative index turns into a huge one in the cast, so at() throws for it as well.
    return Engine::Current().input().Touches().at(static_cast<std::size_t>(index));
}

int Input::LeadingPad() { return Engine::Current().GetSystem<Gamepads>().Leader(); }
bool Input::PadPulled() { return Engine::Current().GetSystem<Gamepads>().LeaderPulled(); }

}  // namespace vb
