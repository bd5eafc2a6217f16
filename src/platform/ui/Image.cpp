/*
 * Picks a sprite look, falling back to a plain rectangle or the library's missing look, and maps
 * its bounds onto the element's rectangle for DrawLook.
 */
#include "platform/ui/Image.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/render/NamedEnum.hpp"

namespace vb {

VB_COMPONENT(Image);

namespace {
const SpriteLook& PlainRect() {
    static const SpriteLook look = [] {
        SpriteLook l;
        l.name = "(rectangle)";
        l.parts.push_back(LookPart{});
        l.bounds = Rect::FromCenter({}, {1, 1});
        return l;
    }();
    return look;
}
}  // namespace

void Image::DrawUI(UIDrawContext& ctx) {
    const SpriteLook* look = &PlainRect();
    if (!sprite.empty()) {
        look = ctx.sprites.Find(sprite);
        if (!look) look = &SpriteLibrary::Missing();
    }
    const Vec2 size = ctx.rect.Size();
    const Vec2 lookSize = look->bounds.Size();
    // A look without width or height would divide by zero below.
    if (lookSize.x <= 0 || lookSize.y <= 0) return;
    Vec2 k{size.x / lookSize.x, size.y / lookSize.y};
    // The smaller factor serves both axes so the look fits inside: a 1 x 1 look in a 200 x 60
    // rectangle is drawn 60 x 60, centred.
    if (preserveAspect) k.x = k.y = std::min(k.x, k.y);
    const Affine2D toScreen = ctx.toScreen * Affine2D::Translate(ctx.rect.Center()) *
                              Affine2D::Scale(k) * Affine2D::Translate(-look->bounds.Center());
    LookFill fill{fillMethod, fillAmount, fillOrigin, fillClockwise};
    DrawLook(ctx.painter, *look, toScreen, DrawColor(), nullptr,
             imageType == ImageType::Filled ? &fill : nullptr, ctx.time);
}

}  // namespace vb
