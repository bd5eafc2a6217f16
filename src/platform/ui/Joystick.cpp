/*
 * Turns one pointer's press and drags into a direction of length 0 to 1 and draws the base and
 * handle from it. A press claims the joystick by storing its pointer id; drags and releases count
 * only when their id matches, until Recenter clears both the id and the direction.
 */
#include "platform/ui/Joystick.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace vb {

VB_COMPONENT(Joystick);

void Joystick::Recenter() {
    input_ = {};
    pointer_.reset();
}

void Joystick::Follow(Vec2 screen) {
    const RectTransform* rt = rectTransform();
    Vec2 local;
    if (!rt || !rt->ScreenPointToLocalPoint(screen, local)) return;
    const Rect r = rt->LocalRect();
    const float radius = std::min(r.Width(), r.Height()) * 0.5f;
    if (radius <= 0) return;
    Vec2 v = (local - r.Center()) / radius;
    // Beyond the base only the direction counts: with radius 50, an offset of (80, 60) gives (1.6,
    // 1.2), cut to (0.8, 0.6).
    if (v.Length() > 1.0f) v = v.Normalized();
    input_ = v.Length() < deadZone ? Vec2{} : v;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (pointer_) return;
    pointer_ = e.pointerId;
    Follow(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    // An empty pointer_ equals no id, so after Recenter a finger still down moves nothing until it
    // presses again.
    if (pointer_ == e.pointerId) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (pointer_ == e.pointerId) Recenter();
}

void Joystick::DrawUI(UIDrawContext& ctx) {
    const Rect r = ctx.rect;
    const float radius = std::min(r.Width(), r.Height()) * 0.5f;
    const auto circle = [&](Vec2 center, float rad, Color color, float outline) {
        std::array<Vec2, 32> pts;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(pts.size());
            pts[i] = ctx.toScreen.Apply(center + Vec2{std::cos(a), std::sin(a)} * rad);
        }
        ctx.painter.Fan(pts, ctx.toScreen.Apply(center), color);
        if (outline > 0) ctx.painter.Outline(pts, outline, Color{1, 1, 1, color.a + 0.2f});
    };
    circle(r.Center(), radius, baseColor, 2.0f);
    circle(r.Center() + input_ * (radius * handleRange), radius * handleSize, handleColor, 0.0f);
}

}  // namespace vb
