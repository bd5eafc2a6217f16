/*
 * Works out height and opacity afresh each frame from the age and the values stored at start, so
 * rounding does not build up.
 */
#include "player/FloatAway.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Time.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

VB_COMPONENT(FloatAway);

void FloatAway::OnStart() {
    from_ = transform().Position();
    if (const SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) alpha_ = sprite->color.a;
}

void FloatAway::OnFrame() {
    age_ += Time::DeltaTime();
    // Zero or negative `seconds` ends it on the first frame. Halfway through, the rise is 1 - 0.5
    // * 0.5 = 0.75 of the full height.
    const float t = seconds > 0.0f ? Mathf::Clamp01(age_ / seconds) : 1.0f;
    // Quick at first, slowing at the top.
    transform().SetPosition(from_ + Vec2{0, rise * (1.0f - (1.0f - t) * (1.0f - t))});
    if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>())
        sprite->color.a = alpha_ * (1.0f - t);
    if (t >= 1.0f) Destroy(gameObject());
}

}  // namespace vb
