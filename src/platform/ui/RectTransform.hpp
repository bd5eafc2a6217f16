#pragma once
// An anchored rectangle in a canvas, laid out against its parent's
// rectangle (the canvas itself at the top):
//   the anchors are fractions of the parent's rectangle: together they give
//   a point (anchorMin = anchorMax) or a stretch of it;
//   the element's size is the anchors' stretch plus `sizeDelta`;
//   its `pivot` (fractions of its own rectangle) sits `anchoredPosition`
//   away from the anchor point at the pivot's fractions;
//   its object's rotation and scale turn and scale it about the pivot.
// So a 200 x 60 button 20 units in from the top-left corner is
//   anchorMin = anchorMax = pivot = [0, 1], anchoredPosition = [20, -20],
//   sizeDelta = [200, 60],
// and a panel filling its parent is anchorMin [0, 0], anchorMax [1, 1],
// sizeDelta [0, 0]. An object without a RectTransform inside a canvas takes
// its parent's rectangle.
//
// The UI writes each element's world position (its pivot in the canvas's
// world) into its object's transform after every frame; a position that
// game code wrote into the transform since then moves the element there.
#include <optional>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/Geometry.hpp"

namespace vb {

class Canvas;

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    void Describe(Fields& f) override {
        f("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)(
            "anchoredPosition", anchoredPosition)("sizeDelta", sizeDelta);
    }

    // Where an element lies: its own rectangle (pivot at the origin, canvas
    // units) and the mapping from it to canvas units.
    struct Layout {
        Canvas* canvas = nullptr;
        Affine2D toCanvas;
        Rect rect;
    };
    // The layout of any object inside a canvas, or none outside one.
    static std::optional<Layout> LayoutOf(const GameObject& object);
    // A child's layout from its parent's.
    static Layout ChildLayout(const GameObject& child, const Layout& parent);

    std::optional<Layout> GetLayout() const { return LayoutOf(gameObject()); }
    // Its own rectangle, pivot at the origin (empty outside a canvas).
    Rect LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }
    // Own rectangle to screen pixels (the canvas's view of it).
    Affine2D LocalToScreen() const;
    std::array<Vec2, 4> ScreenCorners() const { return LocalToScreen().Corners(LocalRect()); }
    bool ContainsScreenPoint(Vec2 screen) const;
    // A screen point in the element's own rectangle space; false outside a canvas.
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    // A point of the own rectangle space in the canvas's world.
    Vec2 LocalPointToWorld(Vec2 local) const;
    // The pivot in the canvas's world.
    Vec2 WorldPosition() const;
    // Moves the element so that its pivot lands on a world point.
    void SetWorldPosition(Vec2 world);

    // The UI calls it after every frame: see the header comment.
    void SyncTransform();
    // The same, with the element's layout and its canvas's world known;
    // true when game code had moved it (and so its layout changed).
    bool SyncTransform(const Layout& layout, const Affine2D& canvasToWorld);

  private:
    // The pivot's place and the size, against the parent's rectangle.
    Affine2D LocalToParent(const Rect& parentRect) const;
    Rect OwnRect(const Rect& parentRect) const;

    std::optional<Vec2> writtenLocal_;
};

// The point lies inside the element's rectangle as the screen shows it.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen);
// The screen point in the element's own rectangle space.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local);

}  // namespace vb
