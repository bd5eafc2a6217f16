/*
 * Maps named actions and axes to keys, lets the player change that map, and reads and writes it as
 * JSON. Registration fills two lists shared by all instances. The constructor copies the actions,
 * so one registered later is unknown to an existing instance, whereas axes are looked up in the
 * shared list at each read. Held, WentDown and WentUp all go through Any, which decides which keys
 * count for an action. While a capture is waiting, InputPolled hands the next suitable press to
 * Bind, and actions and axes read as idle.
 */
#include "platform/InputBindings.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/Assets.hpp"

namespace vb {

VB_SYSTEM(InputBindings, 10);

// The engine's own: walking, and finding one's way about the UI.
VB_INPUT_ACTION(MoveUp, {Key::W, Key::UpArrow}, {Key::PadUp});
VB_INPUT_ACTION(MoveDown, {Key::S, Key::DownArrow}, {Key::PadDown});
VB_INPUT_ACTION(MoveLeft, {Key::A, Key::LeftArrow}, {Key::PadLeft});
VB_INPUT_ACTION(MoveRight, {Key::D, Key::RightArrow}, {Key::PadRight});
// The variable is there for its initializer, which registers both axes before the program needs
// them; RegisterAxis returns true, so the && reaches the second call.
static const bool vb_axes_registered =
    InputBindings::RegisterAxis("Horizontal", "MoveLeft", "MoveRight") &&
    InputBindings::RegisterAxis("Vertical", "MoveDown", "MoveUp");
// The arrows and the d-pad find their way about a menu whatever the player
// walks with; Return or A confirms, Escape, Back or B goes back.
VB_INPUT_ACTION(UIUp, {Key::UpArrow}, {Key::PadUp}, false);
VB_INPUT_ACTION(UIDown, {Key::DownArrow}, {Key::PadDown}, false);
VB_INPUT_ACTION(UILeft, {Key::LeftArrow}, {Key::PadLeft}, false);
VB_INPUT_ACTION(UIRight, {Key::RightArrow}, {Key::PadRight}, false);
VB_INPUT_ACTION(UISubmit, {Key::Return}, {Key::PadA}, false);
VB_INPUT_ACTION(UICancel, {Key::Escape}, {Key::PadBack, Key::PadB}, false);

// Relies on the controller keys being the last block of Key: a key added between PadRight and
// Count would pass as a controller button.
bool IsPadButton(Key key) {
    return key >= Key::PadA && key < Key::Count;
}

namespace {
Key FirstPad(const InputActionInfo& info) {
    return info.padButtons.empty() ? Key::None : info.padButtons.front();
}
}  // namespace

// A static inside a function is built on first use, so static initializers in other source files
// can register whatever order they run in.
std::vector<InputActionInfo>& InputBindings::Registry() {
    static std::vector<InputActionInfo> registry;
    return registry;
}

std::vector<InputBindings::AxisInfo>& InputBindings::Axes() {
    static std::vector<AxisInfo> axes;
    return axes;
}

bool InputBindings::Register(InputActionInfo info) {
    // Every action gets exactly kSlots keys, empty ones being Key::None, so a slot number can
    // index the list directly.
    info.keys.resize(kSlots, Key::None);
    auto& registry = Registry();
    // A second registration under the same name replaces the first and moves to the end of the
    // list.
    std::erase_if(registry, [&](const InputActionInfo& a) { return a.name == info.name; });
    registry.push_back(std::move(info));
    return true;
}

bool InputBindings::RegisterAxis(std::string axis, std::string negative, std::string positive) {
    Axes().push_back({std::move(axis), std::move(negative), std::move(positive)});
    return true;
}

// Each action starts with its default keys. Only a rebindable one gets a pad slot; for a fixed one
// it stays None, and Any reads its buttons from the info instead.
InputBindings::InputBindings(Engine& engine) : System(engine) {
    for (const InputActionInfo& info : Registry())
        actions_.push_back({info, info.keys, info.rebindable ? FirstPad(info) : Key::None});
}

const InputBindings::Action* InputBindings::Find(std::string_view action) const {
    for (const Action& a : actions_)
        if (a.info.name == action) return &a;
    return nullptr;
}

const InputBindings::Action& InputBindings::Get(std::string_view action) const {
    if (const Action* a = Find(action)) return *a;
    throw std::out_of_range("there is no input action named \"" + std::string(action) + "\"");
}

InputBindings::Action& InputBindings::Get(std::string_view action) {
    // The cast is sound because this overload runs only on an object that is not const.
    return const_cast<Action&>(std::as_const(*this).Get(action));
}

std::vector<std::string> InputBindings::RebindableActions() const {
    std::vector<std::string> out;
    for (const Action& a : actions_)
        if (a.info.rebindable) out.push_back(a.info.name);
    return out;
}

const std::vector<Key>& InputBindings::Keys(std::string_view action) const {
    return Get(action).keys;
}

const std::vector<Key>& InputBindings::Defaults(std::string_view action) const {
    return Get(action).info.keys;
}

Key InputBindings::Pad(std::string_view action) const { return Get(action).pad; }

Key InputBindings::DefaultPad(std::string_view action) const {
    const Action& a = Get(action);
    return a.info.rebindable ? FirstPad(a.info) : Key::None;
}

Key InputBindings::At(std::string_view action, int slot) const {
    const Action& a = Get(action);
    if (slot == kPadSlot) return a.pad;
    // A slot out of range, negative ones included, throws std::out_of_range here.
    return a.keys.at(static_cast<std::size_t>(slot));
}

// Returns the action, not the slot, once the name, the right to rebind and the slot number have
// passed. Find comes first so that an unknown name throws invalid_argument here and not the
// out_of_range of Get.
InputBindings::Action& InputBindings::Slot(std::string_view action, int slot) {
    if (!Find(action))
        throw std::invalid_argument("there is no input action named \"" + std::string(action) +
                                    "\"");
    Action& a = Get(action);
    if (!a.info.rebindable)
        throw std::invalid_argument("the input action \"" + a.info.name + "\" cannot be rebound");
    if (slot < 0 || slot > kPadSlot)
        throw std::invalid_argument("an input action has no slot " + std::to_string(slot));
    return a;
}

void InputBindings::Bind(std::string_view action, int slot, Key key) {
    Action& a = Slot(action, slot);
    const bool padSlot = slot == kPadSlot;
    // None fits either kind of slot and empties it. The check comes before any change, so a
    // refused key leaves the bindings as they were.
    if (key != Key::None && IsPadButton(key) != padSlot)
        throw std::invalid_argument(std::string(KeyName(key)) +
                                    (padSlot ? " is not a controller button"
                                             : " is a controller button; it goes in the pad slot"));
    Key& mine = padSlot ? a.pad : a.keys[static_cast<std::size_t>(slot)];
    if (mine == key) return;
    // The slot that held the key takes this slot's old one, so the two swap. With MoveUp on W and
    // MoveLeft on A, binding A to MoveUp leaves MoveLeft on W. None is left out because many slots
    // may be empty at once.
    if (key != Key::None) {
        for (Action& other : actions_) {
            // Fixed actions take no part in the swap: UIUp keeps UpArrow even when the player
            // binds that key elsewhere.
            if (!other.info.rebindable) continue;
            if (padSlot && other.pad == key) other.pad = mine;
            if (padSlot) continue;
            for (Key& k : other.keys) {
                if (k != key || &k == &mine) continue;
                k = mine;
            }
        }
    }
    // Assigned only after the loop, which still needs the old key to hand over.
    mine = key;
    ++changes_;
}

void InputBindings::ResetToDefaults() {
    for (Action& a : actions_) {
        a.keys = a.info.keys;
        a.pad = a.info.rebindable ? FirstPad(a.info) : Key::None;
    }
    ++changes_;
}

bool InputBindings::AreDefaults() const {
    return std::all_of(actions_.begin(), actions_.end(), [](const Action& a) {
        // Slots are compared in order, so the default keys in swapped slots do not count as
        // defaults.
        return a.keys == a.info.keys && a.pad == (a.info.rebindable ? FirstPad(a.info) : Key::None);
    });
}

void InputBindings::Capture(std::string_view action, int slot) {
    const Action& a = Get(action);
    if (!a.info.rebindable || slot < 0 || slot > kPadSlot)
        throw std::invalid_argument("the input action \"" + a.info.name + "\" has no slot " +
                                    std::to_string(slot) + " to rebind");
    // Stores the name and slot for InputPolled to use; a second call before a key is pressed
    // replaces the first.
    capture_ = {a.info.name, slot};
}

std::optional<std::pair<std::string, int>> InputBindings::Capturing() const {
    return capture_;
}

void InputBindings::InputPolled() {
    // Taken before the capture can end below, so the frame whose press ends it stays quiet too.
    // Consume hides only the press; without this the key would still read as held for its actions
    // in that frame.
    quiet_ = capture_.has_value();
    if (!capture_) return;
    InputState& in = engine_.input();
    const bool padSlot = capture_->second == kPadSlot;
    // Goes by the order of Key, not of pressing: if A and Escape go down in one frame, A is bound
    // and Escape is swallowed.
    for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i) {
        const Key key = static_cast<Key>(i);
        if (!in.WentDown(key)) continue;
        // A key slot takes no controller button, but the controller's way
        // back gives up as Escape does; the pad slot takes B as any other.
        const bool giveUp = key == Key::Escape || key == Key::PadBack || (!padSlot && key == Key::PadB);
        // A press of the wrong kind is neither consumed nor ends the capture, which goes on
        // waiting.
        if (IsPadButton(key) != padSlot && !giveUp) continue;
        in.Consume(key);
        if (!capture_) continue;  // one key binds; the others of this frame are swallowed
        // Copied out, since the reset on the next line destroys the stored name.
        const auto [action, slot] = *capture_;
        capture_.reset();
        // Giving up ends the capture and leaves the slot's old key in place.
        if (!giveUp) Bind(action, slot, key);
    }
}

bool InputBindings::InSomePadSlot(Key button) const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [&](const Action& a) { return a.info.rebindable && a.pad == button; });
}

template <class F>
bool InputBindings::Any(const Action& a, F&& f) const {
    // Silences held, pressed and let-go readings alike while a key is being captured.
    if (quiet_) return false;
    for (Key k : a.keys)
        if (k != Key::None && f(k)) return true;
    if (a.pad != Key::None && f(a.pad)) return true;
    // A rebindable action's pad slot holds the first of its buttons; the
    // rest give way to whichever action the player put them in.
    for (std::size_t i = a.info.rebindable ? 1 : 0; i < a.info.padButtons.size(); ++i) {
        const Key k = a.info.padButtons[i];
        // UICancel is fixed, so both PadBack and PadB count for it. A rebindable action's second
        // button counts only while no rebindable action has it in its pad slot.
        if ((!a.info.rebindable || !InSomePadSlot(k)) && f(k)) return true;
    }
    return false;
}

bool InputBindings::Held(const InputState& in, std::string_view action) const {
    return Any(Get(action), [&](Key k) { return in.Held(k); });
}

bool InputBindings::WentDown(const InputState& in, std::string_view action) const {
    return Any(Get(action), [&](Key k) { return in.WentDown(k); });
}

// One key is enough: with W and UpArrow both held, letting go of W reads as MoveUp let go although
// Held is still true.
bool InputBindings::WentUp(const InputState& in, std::string_view action) const {
    return Any(Get(action), [&](Key k) { return in.WentUp(k); });
}

// Takes the press from the keys themselves, so other actions on them miss it too: consuming UIUp
// also hides an UpArrow press from MoveUp. Held keys stay held.
void InputBindings::Consume(InputState& in, std::string_view action) const {
    const Action& a = Get(action);
    for (Key k : a.keys)
        if (k != Key::None) in.Consume(k);
    if (a.pad != Key::None) in.Consume(a.pad);
    for (Key k : a.info.padButtons) in.Consume(k);
}

float InputBindings::Axis(const InputState& in, std::string_view axis) const {
    // The controller's stick is silenced as well, not only the keys.
    if (quiet_) return 0.0f;
    for (const AxisInfo& a : Axes()) {
        if (a.name != axis) continue;
        // The d-pad counts as keys: it is one of the actions' buttons.
        const float keys = static_cast<float>(Held(in, a.positive) - Held(in, a.negative));
        if (keys != 0.0f) return keys;
        // With no key held, or opposite ones cancelling, the stick's value is used; an axis that
        // was never registered gets there too.
        break;
    }
    return in.ControllerAxis(axis);
}

Json InputBindings::ToJson() const {
    Json j = Json::object();
    for (const Action& a : actions_) {
        if (!a.info.rebindable) continue;
        Json keys = Json::array();
        // Empty slots are written as "None", so each key returns to its own slot when read.
        for (Key k : a.keys) keys.push_back(std::string(KeyName(k)));
        j[a.info.name] = std::move(keys);
    }
    return j;
}

// Walks the table and lets `read` store one action's value; `read` returns what was wrong, or an
// empty string. A bad entry is reported and skipped while the others still apply, and actions the
// table leaves out keep their bindings. No keys are swapped as in Bind.
template <class Read>
void InputBindings::ReadTable(const Json& j, std::vector<std::string>& problems, Read&& read) {
    if (!j.is_object()) {
        problems.push_back("the bindings are not a table of actions");
        return;
    }
    for (const auto& [name, value] : j.items()) {
        const Action* found = Find(name);
        if (!found || !found->info.rebindable) {
            problems.push_back("\"" + Excerpt(name) + "\" is not an action that can be rebound");
            continue;
        }
        const std::string wrong = read(Get(name), value);
        if (!wrong.empty())
            problems.push_back("\"" + Excerpt(name) + "\": " + wrong +
                               "; its keys out of the box are kept");
    }
    // Counts once for a whole table, even if entries were refused, but not when the input is no
    // table at all.
    ++changes_;
}

namespace {
// A key's name as the bindings write it: "None" for an empty slot.
std::optional<Key> ReadKey(const Json& k) {
    if (!k.is_string()) return std::nullopt;
    // Handled here because KeyFromName refuses "None".
    if (k.get<std::string>() == "None") return Key::None;
    return KeyFromName(k.get<std::string>());
}
}  // namespace

void InputBindings::FromJson(const Json& j, std::vector<std::string>& problems) {
    ReadTable(j, problems, [](Action& a, const Json& value) -> std::string {
        if (!value.is_array() || value.size() > static_cast<std::size_t>(kSlots))
            return "its keys are not a list of at most " + std::to_string(kSlots);
        // Gathered in a list of its own, so one bad key leaves the action's present keys
        // untouched.
        std::vector<Key> keys;
        for (const Json& k : value) {
            const auto key = ReadKey(k);
            if (!key || IsPadButton(*key)) return Excerpt(k.dump()) + " is not a key";
            keys.push_back(*key);
        }
        // A shorter list is filled up with empty slots, which keeps the fixed length that Bind
        // indexes into.
        keys.resize(kSlots, Key::None);
        a.keys = std::move(keys);
        return {};
    });
}

Json InputBindings::PadToJson() const {
    Json j = Json::object();
    for (const Action& a : actions_)
        if (a.info.rebindable) j[a.info.name] = std::string(KeyName(a.pad));
    return j;
}

void InputBindings::PadFromJson(const Json& j, std::vector<std::string>& problems) {
    ReadTable(j, problems, [](Action& a, const Json& value) -> std::string {
        const auto key = ReadKey(value);
        // None is let through, as it empties the pad slot.
        if (!key || (*key != Key::None && !IsPadButton(*key)))
            return Excerpt(value.dump()) + " is not a controller button";
        a.pad = *key;
        return {};
    });
}

}  // namespace vb
