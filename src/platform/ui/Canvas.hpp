#pragma once
// A canvas: the root of a user interface. Its children are laid out by
// their RectTransforms in canvas units.
//
// Screen-space canvases cover the window. Their size is the reference
// resolution stretched to the window's shape; `matchWidthOrHeight` (0 width,
// 1 height) picks which side of the reference keeps its length as the
// window changes, and the scale factor turns canvas units into pixels. An
// overlay canvas's world is screen pixels; a camera canvas sits in the world
// in front of its camera (`worldCamera`, else the main camera), so its
// elements have world positions in world units. A world canvas stands in the
// level at its object's position, `worldScale` world units per canvas unit,
// with `referenceResolution` as its size, and is drawn over the sprites.
// Canvases draw over the world in `sortingOrder`, then creation order.
// A canvas inside another one is an ordinary group of the outer one.
#include "platform/Camera.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/Geometry.hpp"
#include "platform/render/NamedEnum.hpp"

namespace vb {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::pair<RenderMode, const char*> names[] = {
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
        {RenderMode::WorldSpace, "WorldSpace"}};
};
template <>
struct FieldTraits<RenderMode> : NamedEnumTraits<RenderMode> {};

class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    float worldScale = 0.01f;

    void Describe(Fields& f) override {
        f("renderMode", renderMode)("worldCamera", worldCamera)(
            "referenceResolution", referenceResolution)("matchWidthOrHeight", matchWidthOrHeight)(
            "sortingOrder", sortingOrder)("worldScale", worldScale);
    }

    // The outermost canvas among the object and its parents, or null.
    static Canvas* Of(const GameObject& object);

    // Sign in and out with their system; a subclass that overrides them calls them.
    void OnActivated() override;
    void OnDeactivated() override;
    // Creation order, for canvases of the same sorting order.
    std::uint64_t Serial() const { return serial_; }

    // Screen pixels per canvas unit (screen-space canvases).
    float ScaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 Size() const;
    // The canvas's own rectangle: centred on its middle.
    Rect LocalRect() const;
    // The camera of a camera or world canvas.
    Camera* EventCamera() const;

    Affine2D CanvasToWorld() const;
    Affine2D WorldToScreen() const;
    Affine2D CanvasToScreen() const { return WorldToScreen() * CanvasToWorld(); }

    // A screen point as a point of the canvas (its middle is the origin),
    // and a canvas point in the canvas's world: together they put a point
    // under the pointer into the world a line renderer draws in.
    Vec2 ScreenToCanvasPoint(Vec2 screen) const { return CanvasToScreen().Inverse().Apply(screen); }
    Vec2 CanvasToWorldPoint(Vec2 point) const { return CanvasToWorld().Apply(point); }
    Vec2 ScreenToWorldPoint(Vec2 screen) const {
        return CanvasToWorldPoint(ScreenToCanvasPoint(screen));
    }

  private:
    static inline std::uint64_t nextSerial_ = 0;
    std::uint64_t serial_ = nextSerial_++;
};

}  // namespace vb
