/*
 * Keeps a number within limits and changes it from the pointer, from left and right, or from code.
 * These paths all end in SetValue, which clamps, stores and then notifies; loading the fields or
 * SetValueWithoutNotify calls nobody. Drawing and pointer input share the same inset geometry, so
 * the handle lands under the pointer.
 */
#include "platform/ui/Slider.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace vb {

VB_COMPONENT(Slider);

void Slider::Describe(Fields& f) {
    f("minValue", minValue)("maxValue", maxValue)("value", value)("wholeNumbers", wholeNumbers)(
        "onValueChanged", onValueChanged)("backgroundColor", backgroundColor)(
        "fillColor", fillColor)("handleColor", handleColor);
    DescribeSelectable(f);
    f.Operation("SetValue", &Slider::SetValue);
}

float Slider::Clamped(float v) const {
    // The limits may be given in reverse, but std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamped(v);
}

void Slider::SetValue(float v) {
    const float next = Clamped(v);
    if (next == value) return;
    value = next;
    // Both lists are copied because a handler may add or remove listeners while the loops run.
    // `value` is read at each call, so if a handler sets another value, the later handlers get
    // that one.
    const std::vector<OperationBinding> bindings = onValueChanged;
    const auto listeners = listeners_;
    for (const OperationBinding& b : bindings) b.Invoke(value);
    for (const auto& l : listeners) l(value);
}

bool Slider::OnMove(Vec2 direction) {
    if (direction.x == 0.0f) return false;
    // Left and right stay here even when disabled, so they do not move the choice away.
    if (!IsInteractable()) return true;
    // A tenth of a small whole-number range would round straight back: from 0 to 3 it is only 0.3.
    const float step = wholeNumbers ? 1.0f : std::fabs(maxValue - minValue) * 0.1f;
    // Right always heads for maxValue, so with minValue 10 and maxValue 0 it subtracts.
    const float sign = (direction.x > 0) == (maxValue >= minValue) ? 1.0f : -1.0f;
    SetValue(value + sign * step);
    return true;
}

void Slider::SetMinValue(float v) {
    minValue = v;
    // Clamps the old value into the new range and notifies if that changed it: raising the minimum
    // from 0 to 5 turns a 3 into 5.
    SetValue(value);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(value);
}

float Slider::NormalizedValue() const {
    return maxValue == minValue ? 0.0f : Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetFromPointer(Vec2 screen) {
    const RectTransform* rt = rectTransform();
    Vec2 local;
    if (!rt || !rt->ScreenPointToLocalPoint(screen, local)) return;
    const Rect r = rt->LocalRect();
    // The handle's centre stays half a height away from each end. On a 200 x 20 slider the span is
    // 180, so a press 55 from the left gives (55 - 10) / 180 = 0.25.
    const float inset = ShowsHandle() ? r.Height() * 0.5f : 0.0f;
    const float span = r.Width() - 2 * inset;
    if (span <= 0) return;
    SetNormalizedValue(Mathf::Clamp01((local.x - r.min.x - inset) / span));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::DrawUI(UIDrawContext& ctx) {
    const Rect r = ctx.rect;
    const float h = r.Height();
    const bool handle = ShowsHandle();
    const float trackH = handle ? h * 0.36f : h;
    const Rect track{{r.min.x, r.Center().y - trackH * 0.5f},
                     {r.max.x, r.Center().y + trackH * 0.5f}};
    // The slider paints its own parts, so it applies the state tint to each colour itself.
    const Color tint = StateTint();
    const auto quad = [&](const Rect& q, Color c) {
        ctx.painter.Quad(ctx.toScreen.Corners(q), Tint(c, tint));
    };
    quad(track, backgroundColor);
    const float inset = handle ? h * 0.5f : 0.0f;
    const float x = r.min.x + inset + (r.Width() - 2 * inset) * NormalizedValue();
    if (x > track.min.x) quad({track.min, {x, track.max.y}}, fillColor);
    if (!handle) return;
    std::array<Vec2, 20> dot;
    for (std::size_t i = 0; i < dot.size(); ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(dot.size());
        dot[i] =
            ctx.toScreen.Apply(Vec2{x, r.Center().y} + Vec2{std::cos(a), std::sin(a)} * (h * 0.5f));
    }
    ctx.painter.Fan(dot, ctx.toScreen.Apply({x, r.Center().y}), Tint(handleColor, tint));
    ctx.painter.Outline(dot, 1.5f, Tint(Color{0, 0, 0, 0.35f}, tint));
}

}  // namespace vb
