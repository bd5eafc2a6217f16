#include "frontend/KeyBindingButton.hpp"

#include <array>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/InputBindings.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Button.hpp"

namespace vb {

VB_COMPONENT(KeyBindingButton);

namespace {
// Keys whose names are words; the others (letters, digits, F-keys) read the
// same in every language.
constexpr std::array<Key, 19> kWordKeys = {
    Key::None,       Key::Space,     Key::Escape,     Key::Return,      Key::Tab,
    Key::Backspace,  Key::LeftShift, Key::RightShift, Key::LeftControl, Key::RightControl,
    Key::LeftAlt,    Key::RightAlt,  Key::UpArrow,    Key::DownArrow,   Key::LeftArrow,
    Key::RightArrow, Key::Mouse0,    Key::Mouse1,     Key::Mouse2};
}  // namespace

std::string KeyBindingButton::KeyLabel(Key key) {
    for (Key k : kWordKeys)
        if (k == key)
            return Localization::Get().GetString("controls.key." + std::string(KeyName(key)));
    const std::string_view name = KeyName(key);
    if (name.starts_with("Alpha")) return std::string(name.substr(5));
    return std::string(name);
}

void KeyBindingButton::OnCreate() {
    if (Button* b = GetComponent<Button>()) b->AddListener([this] { Rebind(); });
}

void KeyBindingButton::Rebind() {
    gameObject().engine().GetSystem<InputBindings>().Capture(action, slot);
    Refresh();
}

void KeyBindingButton::Refresh() {
    Text* text = label.Get();
    if (!text) return;
    const InputBindings& bindings = gameObject().engine().GetSystem<InputBindings>();
    const auto waiting = bindings.Capturing();
    std::string shown;
    if (waiting && waiting->first == action && waiting->second == slot) {
        shown = Localization::Get().GetString("controls.press");
    } else {
        const auto& keys = bindings.Keys(action);
        shown = KeyLabel(keys.at(static_cast<std::size_t>(slot)));
    }
    if (text->text != shown) text->SetText(shown);
}

}  // namespace vb
