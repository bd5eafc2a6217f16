/*
 * Walks a canvas's object tree once to draw it, then goes over the drawn elements again for what
 * must lie on top. The walk carries a Pass with the painter and the screen mappings, and records
 * each UI element together with the layout it had. The second round replays that record for the
 * overlays and the keyboard's ring, so no element's own drawing later in the tree can cover them.
 */
#include "platform/ui/CanvasDrawing.hpp"

#include "platform/GameObject.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UISystem.hpp"
#include "platform/ui/UIBehaviour.hpp"

namespace vb {
namespace {

struct Pass {
    ShapePainter& painter;
    const SpriteLibrary& sprites;
    double time;
    float textScale;
    Affine2D worldToScreen;
    Affine2D canvasToScreen;
    std::vector<std::pair<UIBehaviour*, RectTransform::Layout>> overlays;
};

void DrawTree(GameObject& o, const RectTransform::Layout& layout, Pass& pass) {
    // Returning here drops the whole subtree, while a disabled component is skipped alone and its
    // object's children still draw.
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* ui = dynamic_cast<UIBehaviour*>(c.get())) {
            UIDrawContext ctx{pass.painter, pass.sprites, pass.canvasToScreen * layout.toCanvas,
                              layout.rect, pass.time, pass.textScale};
            ui->DrawUI(ctx);
            pass.overlays.emplace_back(ui, layout);
        } else if (auto* r = dynamic_cast<Renderer*>(c.get())) {
            RenderContext ctx{pass.painter, pass.sprites, pass.worldToScreen, pass.time};
            r->Draw(ctx);
        }
    }
    for (GameObject* child : o.Children())
        DrawTree(*child, RectTransform::ChildLayout(*child, layout), pass);
}

}  // namespace

void DrawCanvas(Canvas& canvas, ShapePainter& painter, const SpriteLibrary& sprites, double time,
                const Affine2D* worldToScreen) {
    const Affine2D w2s = worldToScreen ? *worldToScreen : canvas.WorldToScreen();
    GameObject& root = canvas.gameObject();
    UISystem& system = root.engine().GetSystem<UISystem>();
    // Canvas units go to the world and then to the screen, so a replaced world mapping moves the
    // UI elements as well as the renderers.
    Pass pass{painter, sprites, time, system.TextScale(), w2s, w2s * canvas.CanvasToWorld(), {}};
    const RectTransform::Layout layout{&canvas, {}, canvas.LocalRect()};
    DrawTree(root, layout, pass);
    const UIBehaviour* focus = system.ShowsFocus() ? system.Selected() : nullptr;
    for (auto& [ui, l] : pass.overlays) {
        UIDrawContext ctx{painter, sprites, pass.canvasToScreen * l.toCanvas, l.rect, time,
                          pass.textScale};
        ui->DrawOverlay(ctx);
        if (ui != focus) continue;
        // The keyboard's choice: a ring just outside its rectangle.
        const float pad = 3.0f / std::max(ctx.toScreen.ScaleY(), 1e-3f);
        const Rect ring{{l.rect.min.x - pad, l.rect.min.y - pad},
                        {l.rect.max.x + pad, l.rect.max.y + pad}};
        painter.Outline(ctx.toScreen.Corners(ring), 3.0f, Color::White());
    }
}

}  // namespace vb
