/*
 * Computes where an element lies by walking from its canvas down to it, each step placing a
 * child's rectangle against its parent's. Layouts are worked out anew on each request, and the
 * point conversions build on them. SyncTransform keeps the layout and the object's transform in
 * agreement, in whichever direction the last change came from.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace vb {

VB_COMPONENT(RectTransform);

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Rect RectTransform::OwnRect(const Rect& parentRect) const {
    // With an 800 x 600 parent, anchors [0, 0] to [1, 1] and sizeDelta [-20, -20], the size is 780
    // x 580; a centred pivot then puts the corners at (-390, -290) and (390, 290).
    const Vec2 size = Mul(parentRect.Size(), anchorMax - anchorMin) + sizeDelta;
    return {-Mul(pivot, size), Mul(Vec2{1, 1} - pivot, size)};
}

Affine2D RectTransform::LocalToParent(const Rect& parentRect) const {
    const Vec2 anchorAtPivot = anchorMin + Mul(anchorMax - anchorMin, pivot);
    const Vec2 at = parentRect.At(anchorAtPivot) + anchoredPosition;
    const Transform& t = transform();
    return Affine2D::TRS(at, t.LocalRotation(), t.LocalScale());
}

RectTransform::Layout RectTransform::ChildLayout(const GameObject& child, const Layout& parent) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    return {parent.canvas, parent.toCanvas * rt->LocalToParent(parent.rect),
            rt->OwnRect(parent.rect)};
}

// Recurses up the parents and stops at the canvas's own object, whose rectangle is the canvas's.
std::optional<RectTransform::Layout> RectTransform::LayoutOf(const GameObject& object) {
    Canvas* canvas = Canvas::Of(object);
    if (!canvas) return std::nullopt;
    if (&canvas->gameObject() == &object) return Layout{canvas, {}, canvas->LocalRect()};
    const std::optional<Layout> parent = LayoutOf(*object.Parent());
    return ChildLayout(object, *parent);
}

Rect RectTransform::LocalRect() const {
    const auto layout = GetLayout();
    return layout ? layout->rect : Rect{};
}

Affine2D RectTransform::LocalToScreen() const {
    const auto layout = GetLayout();
    return layout ? layout->canvas->CanvasToScreen() * layout->toCanvas : Affine2D{};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, local) && LocalRect().Contains(local);
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    const auto layout = GetLayout();
    if (!layout) return false;
    const Affine2D m = layout->canvas->CanvasToScreen() * layout->toCanvas;
    // An element scaled to nothing has no inverse mapping; `local` is then left untouched.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

Vec2 RectTransform::LocalPointToWorld(Vec2 local) const {
    const auto layout = GetLayout();
    if (!layout) return transform().TransformPoint(local);
    return (layout->canvas->CanvasToWorld() * layout->toCanvas).Apply(local);
}

Vec2 RectTransform::WorldPosition() const {
    return LocalPointToWorld({});
}

// Solves LocalToParent backwards for anchoredPosition alone, so anchors, pivot and size stay: if
// the anchor point is (100, 50) and the target in the parent's space is (120, 30), it becomes (20,
// -20).
void RectTransform::SetWorldPosition(Vec2 world) {
    const GameObject& self = gameObject();
    const auto layout = GetLayout();
    if (!layout || !self.Parent()) {
        transform().SetPosition(world);
        return;
    }
    const Layout parent = *LayoutOf(*self.Parent());
    const Vec2 inCanvas = layout->canvas->CanvasToWorld().Inverse().Apply(world);
    const Vec2 inParent = parent.toCanvas.Inverse().Apply(inCanvas);
    const Vec2 anchorAtPivot = anchorMin + Mul(anchorMax - anchorMin, pivot);
    anchoredPosition = inParent - parent.rect.At(anchorAtPivot);
}

void RectTransform::SyncTransform() {
    const auto layout = GetLayout();
    if (layout) SyncTransform(*layout, layout->canvas->CanvasToWorld());
}

bool RectTransform::SyncTransform(const Layout& layout, const Affine2D& canvasToWorld) {
    Transform& t = transform();
    // Compares local positions, so a parent that moves does not make its children look moved. On
    // the first call nothing has been written yet, and the layout wins over the transform.
    const bool moved = writtenLocal_ && !(t.LocalPosition() == *writtenLocal_);
    if (moved) {
        // Game code moved it: the layout follows.
        SetWorldPosition(t.Position());
        // `layout` is out of date once anchoredPosition has changed, so the position is computed
        // afresh.
        t.SetPosition(WorldPosition());
    } else {
        t.SetPosition((canvasToWorld * layout.toCanvas).Apply({}));
    }
    // Read back from the transform because the next call tests for exact equality.
    writtenLocal_ = t.LocalPosition();
    return moved;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen) {
    return rect.ContainsScreenPoint(screen);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local) {
    return rect.ScreenPointToLocalPoint(screen, local);
}

}  // namespace vb
