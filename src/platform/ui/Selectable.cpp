/*
 * Chooses a tint from the interaction state and puts it on the target graphic, while activation
 * and deactivation sign the element in and out with UISystem.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UISystem.hpp"

namespace vb {

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

// The order ranks the states: disabled hides pressed, and pressed hides highlighted.
Color Selectable::StateTint() const {
    if (!interactable) return disabledColor;
    if (pressed_) return pressedColor;
    if (hovered_ || selected_) return highlightedColor;
    return normalColor;
}

void Selectable::ApplyTint() {
    if (Graphic* g = TargetGraphic()) g->SetTint(StateTint());
}

void Selectable::OnActivated() {
    gameObject().engine().GetSystem<UISystem>().Track(this);
}

void Selectable::OnDeactivated() {
    gameObject().engine().GetSystem<UISystem>().Untrack(this);
    // Cleared so that it does not come back still pressed or highlighted.
    hovered_ = pressed_ = selected_ = false;
    if (Graphic* g = TargetGraphic()) g->SetTint(Color::White());
}

}  // namespace vb
