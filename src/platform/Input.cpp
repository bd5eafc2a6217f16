/*
 * Records keys and fingers frame by frame and answers the static Input calls from the running
 * engine's state. BeginFrame has to come first in a frame, since it clears the one-frame presses,
 * releases and touch events that SetKey and ApplyTouch then fill in. Named actions and axes are
 * resolved by InputBindings, while keys and touches are read directly from InputState. The mouse
 * calls combine the real button or pointer with the oldest finger.
 */
#include "platform/Input.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/InputBindings.hpp"

namespace vb {
namespace {
// Indexed by the value of Key, so the order must match the enum. InputBindings also saves these
// names, so renaming one makes stored bindings that use it unreadable.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Space", "Escape", "Return", "Tab",
    "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1", "F2", "F3", "F4", "F5", "F6", "F7",
    "F8", "F9", "F10", "F11", "F12", "Mouse0", "Mouse1", "Mouse2", "PadA", "PadB", "PadX",
    "PadY", "PadBack", "PadStart", "PadLeftShoulder", "PadRightShoulder", "PadLeftTrigger",
    "PadRightTrigger", "PadUp", "PadDown", "PadLeft", "PadRight"};

Key MouseKey(int button) {
    switch (button) {
        case 0: return Key::Mouse0;
        case 1: return Key::Mouse1;
        case 2: return Key::Mouse2;
        // SetKey ignores None, so an unknown button reads as not pressed.
        default: return Key::None;
    }
}
}  // namespace

std::string_view KeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts past None, so the name "None" gives nullopt; a caller that accepts it must test for
    // it.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

void InputState::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    // A lifted finger stays listed until the next frame begins, which lets the game see its Ended
    // or Canceled phase.
    std::erase_if(touches_, [](const Touch& t) { return Lifted(t.phase); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    touchEvents_.clear();
}

bool InputState::ApplyTouch(const TouchEvent& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
        return t.fingerId == e.id && !Lifted(t.phase);
    });
    if (e.phase == TouchEvent::Phase::Down) {
        // A lifted finger does not match the search above, so its id may go down again within the
        // same frame.
        if (it != touches_.end() || e.id < 0) return false;
        // Lifted and pressed again in one frame: the new press is what counts.
        std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == e.id; });
        // Appending keeps the list oldest first, which OldestFinger relies on.
        touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
    } else {
        if (it == touches_.end()) return false;
        // Several moves in one frame add up: x going from 10 to 13 to 18 gives a delta of 8.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        if (e.phase == TouchEvent::Phase::Up) {
            it->phase = TouchPhase::Ended;
        } else if (e.phase == TouchEvent::Phase::Cancel) {
            it->phase = TouchPhase::Canceled;
        } else if (it->phase != TouchPhase::Began) {
            // A finger that went down this frame keeps Began even when it moves, or the press
            // would be missed.
            it->phase = TouchPhase::Moved;
        }
    }
    touchEvents_.push_back(e);
    return true;
}

void InputState::SetKey(Key key, bool held) {
    if (key == Key::None) return;
    const std::size_t i = Index(key);
    // Compared with the held state, so a repeated press gives no second edge. A key pressed and
    // let go in one frame sets both down_ and up_.
    if (held && !held_[i]) down_[i] = true;
    if (!held && held_[i]) up_[i] = true;
    held_[i] = held;
}

void InputState::ReleaseAll() {
    // Going through SetKey makes each held key report its release.
    for (std::size_t i = 1; i < kKeys; ++i) SetKey(static_cast<Key>(i), false);
    // The cancels go through ApplyTouch so that they also appear among the frame's touch events.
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
    // Opposite keys give 1 - 1 = 0, which then falls through to the controller just as no key
    // does.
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
// May be a finger lifted this frame, so callers check its phase. The pointer is good only until
// the touch list changes.
const Touch* OldestFinger() {
    const std::vector<Touch>& touches = Engine::Current().input().Touches();
    return touches.empty() ? nullptr : &touches.front();
}
}  // namespace

bool Input::GetMouseButton(int b) {
    const Touch* t = b == 0 ? OldestFinger() : nullptr;
    return GetKey(MouseKey(b)) || (t && !Lifted(t->phase));
}
bool Input::GetMouseButtonDown(int b) {
    const Touch* t = b == 0 ? OldestFinger() : nullptr;
    return GetKeyDown(MouseKey(b)) || (t && t->phase == TouchPhase::Began);
}
bool Input::GetMouseButtonUp(int b) {
    const Touch* t = b == 0 ? OldestFinger() : nullptr;
    // Ended and Canceled both count as letting go of the button.
    return GetKeyUp(MouseKey(b)) || (t && Lifted(t->phase));
}
Vec2 Input::MousePosition() {
    const Touch* t = OldestFinger();
    return t ? t->position : Engine::Current().input().Pointer();
}
int Input::TouchCount() { return static_cast<int>(Engine::Current().input().Touches().size()); }
Touch Input::GetTouch(int index) {
    // A negative index turns into a huge unsigned one, so at() throws for it too.
    return Engine::Current().input().Touches().at(static_cast<std::size_t>(index));
}

}  // namespace vb
