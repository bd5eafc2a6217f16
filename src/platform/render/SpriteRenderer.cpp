#include "platform/render/SpriteRenderer.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/LookDrawing.hpp"

namespace vb {

VB_COMPONENT(SpriteRenderer);

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (sprite.empty()) return;
    const SpriteLook* look = ctx.sprites.Find(sprite);
    if (!look) look = &SpriteLibrary::Missing();
    const Transform& t = transform();
    // Read right to left: the flips act first, in look space, so the look mirrors about its own
    // origin whatever the object's rotation.
    const Affine2D toScreen = ctx.worldToScreen *
                              Affine2D::TRS(t.Position(), t.Rotation(), t.LossyScale()) *
                              Affine2D::Scale({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    DrawLook(ctx.painter, *look, toScreen, color, SharedMaterial().get(), nullptr, ctx.time);
}

}  // namespace vb
