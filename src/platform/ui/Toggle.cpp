/*
 * Draws the switch with a check mark while it is on, and passes a changed state on to the bound
 * operations and the code listeners.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Toggle);

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    // Both lists are copied before the first call, because a callback may add or remove listeners
    // and so invalidate a loop over the members.
    const std::vector<OperationBinding> bindings = onValueChanged;
    const auto listeners = listeners_;
    for (const OperationBinding& b : bindings) b.Invoke(isOn);
    for (const auto& l : listeners) l(isOn);
}

void Toggle::DrawUI(UIDrawContext& ctx) {
    const Rect r = ctx.rect;
    const float s = std::min(r.Height(), r.Width());
    // The box is a square on the shorter side: a 100 by 20 rectangle gets a 20 by 20 box at its
    // left edge.
    const Rect box{{r.min.x, r.Center().y - s * 0.5f}, {r.min.x + s, r.Center().y + s * 0.5f}};
    const Color tint = StateTint();
    const auto corners = ctx.toScreen.Corners(box);
    ctx.painter.Quad(corners, Tint(boxColor, tint));
    ctx.painter.Outline(corners, 2.0f, Tint(Color{0.1f, 0.1f, 0.12f, 0.8f}, tint));
    if (!isOn) return;
    // A check mark: two bars meeting low and left of the middle.
    const auto at = [&](float x, float y) { return ctx.toScreen.Apply(box.At({x, y})); };
    const std::array<Vec2, 3> check{at(0.2f, 0.52f), at(0.42f, 0.26f), at(0.82f, 0.76f)};
    const float w = std::max(2.0f, s * 0.14f * ctx.toScreen.ScaleY());
    ctx.painter.Polyline(check, w, w, Tint(checkColor, tint), Tint(checkColor, tint), false);
}

}  // namespace vb
