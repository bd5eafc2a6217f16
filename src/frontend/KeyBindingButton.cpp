/*
 * Asks the shared InputBindings to capture the next key for this action and slot, and works out
 * the label from the bindings every frame. It keeps no note of the capture itself, so the label
 * returns to a key name by itself once the capture ends or moves to another row.
 */
#include "frontend/KeyBindingButton.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/InputBindings.hpp"
#include "platform/localisation/KeyLabels.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Button.hpp"

namespace vb {

VB_COMPONENT(KeyBindingButton);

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
    Engine& engine = gameObject().engine();
    const InputBindings& bindings = engine.GetSystem<InputBindings>();
    const auto waiting = bindings.Capturing();
    std::string shown;
    // The bindings report one capture for all rows, so both action and slot must match before this
    // row shows the prompt.
    if (waiting && waiting->first == action && waiting->second == slot) {
        shown = engine.GetSystem<Localization>().GetString(
            slot == InputBindings::kPadSlot ? "controls.pressPad" : "controls.press");
    } else {
        shown = KeyLabel(engine.GetSystem<Localization>(), bindings.At(action, slot));
    }
    if (text->text != shown) text->SetText(shown);
}

}  // namespace vb
