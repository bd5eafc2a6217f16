#pragma once
// Input bindings: named actions that game code reads in place of raw keys, so
// that a player can choose their keys.
//
// An action has up to kSlots keys of the player's (keyboard keys or mouse
// buttons) and one controller button (its pad slot, kPadSlot), all of which
// the player may rebind and which reset to the action's defaults. The first
// of its controller buttons out of the box is the pad slot's; the others stay
// with it as long as no action's pad slot holds them (the UI's actions, which
// cannot be rebound, keep all of theirs). It is held while any of them is
// held, and goes down or up with any of them. An axis is two actions, the
// negative and the positive side: -1, 0 or 1 from their keys, and the
// controller's stick where neither is held.
//
// Actions are registered once per program (VB_INPUT_ACTION), and every engine
// starts with all of them at their defaults. The engine itself brings the
// four move actions behind the "Horizontal" and "Vertical" axes and the UI's
// navigation actions (which are not rebindable).
//
// Rebinding: Capture(action, slot) waits for the next key or mouse button to
// go down and binds it, Escape (or the controller's Back or B) giving up; for
// the pad slot, the next controller button or trigger, Escape or Back giving
// up. While a capture waits, and in the frame it takes its key, every action
// and axis reads as idle and the key taken reads as not gone down
// (InputState::Consume), so the key that is being bound does nothing else.
//
// Runs right after input is polled (System::InputPolled), before any
// component sees the frame. Knows nothing about where bindings are kept: the
// game reads and writes them as JSON (ToJson, FromJson).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Input.hpp"

namespace vb {

struct InputActionInfo {
    std::string name;
    std::vector<Key> keys;        // the player's keys out of the box, at most kSlots
    std::vector<Key> padButtons;  // the controller's: the pad slot's first
    bool rebindable = true;
};

class InputBindings : public System {
  public:
    static constexpr int kSlots = 2;
    static constexpr int kPadSlot = kSlots;  // the slot of the controller button

    explicit InputBindings(Engine& engine);

    // Adds an action to every engine made from now on. Returns true (for the macro).
    static bool Register(InputActionInfo info);
    static bool RegisterAxis(std::string axis, std::string negative, std::string positive);

    bool Has(std::string_view action) const { return Find(action) != nullptr; }
    // The rebindable actions, in the order they were registered.
    std::vector<std::string> RebindableActions() const;
    // The action's keys, kSlots of them (Key::None where a slot is empty).
    // Throws std::out_of_range for an unknown action.
    const std::vector<Key>& Keys(std::string_view action) const;
    const std::vector<Key>& Defaults(std::string_view action) const;
    // The controller button in the action's pad slot (Key::None when empty).
    Key Pad(std::string_view action) const;
    Key DefaultPad(std::string_view action) const;
    // What a slot holds, key slot or pad slot.
    Key At(std::string_view action, int slot) const;

    // Puts the key in the action's slot. A key another rebindable action holds
    // moves here and that action takes this slot's old key in its place, so no
    // key does two things and nothing is lost. Key::None empties the slot. A
    // controller button in a key slot or anything else in the pad slot, and
    // actions or slots that do not exist, throw std::invalid_argument.
    void Bind(std::string_view action, int slot, Key key);
    void ResetToDefaults();
    bool AreDefaults() const;
    // Counts every change, so that a page showing the keys knows to redraw.
    int Changes() const { return changes_; }

    void Capture(std::string_view action, int slot);
    void CancelCapture() { capture_.reset(); }
    bool IsCapturing() const { return capture_.has_value(); }
    // What the capture waits for, while it waits.
    std::optional<std::pair<std::string, int>> Capturing() const;

    bool Held(const InputState& in, std::string_view action) const;
    bool WentDown(const InputState& in, std::string_view action) const;
    bool WentUp(const InputState& in, std::string_view action) const;
    float Axis(const InputState& in, std::string_view axis) const;
    // Marks the action's keys as used this frame (InputState::Consume): what
    // took them keeps them from every other reader.
    void Consume(InputState& in, std::string_view action) const;
    // Whether input reads as idle this frame (a capture waits or just ended).
    bool Quiet() const { return quiet_; }

    // {"MoveUp": ["W", "UpArrow"], "Dash": ["Mouse1", "None"], ...}: the
    // rebindable actions only.
    Json ToJson() const;
    // Takes what ToJson wrote. An action it does not know is skipped; an action
    // whose keys cannot be read keeps its defaults. Each is named in `problems`.
    void FromJson(const Json& j, std::vector<std::string>& problems);
    // {"MoveUp": "PadUp", "Dash": "PadLeftTrigger", ...}: the pad slots, read
    // back the same way.
    Json PadToJson() const;
    void PadFromJson(const Json& j, std::vector<std::string>& problems);

    void InputPolled() override;

  private:
    struct Action {
        InputActionInfo info;
        std::vector<Key> keys;
        Key pad = Key::None;
    };
    struct AxisInfo {
        std::string name, negative, positive;
    };
    static std::vector<InputActionInfo>& Registry();
    static std::vector<AxisInfo>& Axes();
    const Action* Find(std::string_view action) const;
    Action& Get(std::string_view action);
    const Action& Get(std::string_view action) const;
    template <class F>
    bool Any(const Action& a, F&& f) const;
    // Whether a rebindable action's pad slot holds the button.
    bool InSomePadSlot(Key button) const;
    // Checks the action and slot a bind or capture names.
    Action& Slot(std::string_view action, int slot);
    // Takes one action's entry of a JSON table, or says what is wrong with it.
    template <class Read>
    void ReadTable(const Json& j, std::vector<std::string>& problems, Read&& read);

    std::vector<Action> actions_;
    std::optional<std::pair<std::string, int>> capture_;
    bool quiet_ = false;
    int changes_ = 0;
};

// Whether a key is one of a controller's buttons (bound in the pad slot only).
bool IsPadButton(Key key);

#define VB_INPUT_ACTION(Name, ...)                        \
    static const bool vb_input_action_registered_##Name = \
        ::vb::InputBindings::Register(::vb::InputActionInfo{#Name, __VA_ARGS__})

}  // namespace vb
