/*
 * Draws the line by taking its points to screen pixels and choosing its colours from the active
 * palette and the material.
 */
#include "platform/render/LineRenderer.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/GameObject.hpp"

namespace vb {

VB_COMPONENT(LineRenderer);

void LineRenderer::Draw(RenderContext& ctx) {
    if (positions.size() < 2) return;
    std::vector<Vec2> screen;
    screen.reserve(positions.size());
    for (const Vec2& p : positions)
        screen.push_back(
            ctx.worldToScreen.Apply(useWorldSpace ? p : transform().TransformPoint(p)));
    // Widths scale with the view alone, not the object. At 32 pixels per unit 0.1 gives 3.2;
    // thinner than one pixel becomes one.
    const float k = ctx.worldToScreen.ScaleY();
    const Material* m = SharedMaterial().get();
    const Color tint = m ? m->color : Color::White();
    const bool additive = m && m->shader == "additive";
    Color from = startColor, to = endColor;
    // If several entries name the active palette, the last wins.
    for (const LinePaletteColors& p : palettes)
        if (!p.palette.empty() && p.palette == ctx.sprites.Palette()) {
            from = p.startColor;
            to = p.endColor;
        }
    if (additive) ctx.painter.SetBlend(BlendMode::Additive);
    ctx.painter.Polyline(screen, std::max(startWidth * k, 1.0f), std::max(endWidth * k, 1.0f),
                         Tint(from, tint), Tint(to, tint), loop);
    // Put back for whatever draws next on the shared painter.
    if (additive) ctx.painter.SetBlend(BlendMode::Alpha);
}

}  // namespace vb
