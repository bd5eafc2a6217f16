/*
 * Tints the object's sprite and fades the tint out, comparing the sprite's colour with written_ to
 * tell its own writes from other code's. Flash() starts at full strength, OnAfterFrame() counts
 * down and reapplies, and End() puts own_ back.
 */
#include "platform/render/SpriteFlash.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/GameObject.hpp"
#include "platform/Time.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

VB_COMPONENT(SpriteFlash);

SpriteRenderer* SpriteFlash::Sprite() {
    if (!sprite_) sprite_ = GetComponent<SpriteRenderer>();
    return sprite_.Get();
}

void SpriteFlash::Flash(Color tint, float seconds) {
    SpriteRenderer* sprite = Sprite();
    // Written as a negation so NaN is refused too; length_ stays above zero for the division in
    // OnAfterFrame().
    if (!sprite || !(seconds > 0.0f)) return;
    // A flash over a flash keeps the colour from before the first.
    if (!active_ || sprite->color != written_) own_ = sprite->color;
    tint_ = tint;
    length_ = left_ = seconds;
    active_ = true;
    Apply(1.0f);
}

void SpriteFlash::OnAfterFrame() {
    if (!active_) return;
    SpriteRenderer* sprite = Sprite();
    if (!sprite) return;
    if (sprite->color != written_) own_ = sprite->color;
    left_ -= Time::DeltaTime();
    if (left_ <= 0.0f) {
        End();
        return;
    }
    // The fade is linear: 0.1 s left of 0.4 s gives a quarter of the tint.
    Apply(left_ / length_);
}

void SpriteFlash::Apply(float amount) {
    SpriteRenderer* sprite = Sprite();
    if (!sprite) return;
    written_ = vb::Tint(own_, Color::Lerp(Color::White(), tint_, amount));
    sprite->color = written_;
}

void SpriteFlash::End() {
    if (!active_) return;
    active_ = false;
    left_ = 0.0f;
    SpriteRenderer* sprite = Sprite();
    // A colour that other code set since the last write is left standing.
    if (sprite && sprite->color == written_) sprite->color = own_;
}

}  // namespace vb
