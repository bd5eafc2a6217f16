/*
 * Relates canvas units, the canvas's world and screen pixels for the three render modes, and signs
 * canvases in and out with the UISystem. For screen-space canvases ScaleFactor() is the base:
 * Size() divides the window by it and CanvasToWorld() multiplies by it. CanvasToWorld() and
 * WorldToScreen() are made to be chained, canvas first.
 */
#include "platform/ui/Canvas.hpp"

#include "platform/Camera.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/UISystem.hpp"

namespace vb {

VB_COMPONENT(Canvas);

Canvas* Canvas::Of(const GameObject& object) {
    Canvas* outer = nullptr;
    // Keeps climbing after a match, so a canvas nested in another yields the outer one.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) outer = c;
    return outer;
}

void Canvas::OnActivated() {
    gameObject().engine().GetSystem<UISystem>().Track(this);
}
void Canvas::OnDeactivated() {
    gameObject().engine().GetSystem<UISystem>().Untrack(this);
}

float Canvas::ScaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    const Vec2 screen = gameObject().engine().ScreenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // Blend in log space, so that halving one side and doubling the other cancel.
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    // With a 1280x720 reference and a 2560x720 window, w is 1 and h is 0; a match of 0.5 gives 2
    // to the power 0.5, about 1.41.
    return std::exp2(w + (h - w) * Mathf::Clamp01(matchWidthOrHeight));
}

Vec2 Canvas::Size() const {
    if (renderMode == RenderMode::WorldSpace) return referenceResolution;
    // One factor for both sides keeps the window's shape: at 1.41 a 2560x720 window is about 1810
    // by 509 units.
    return gameObject().engine().ScreenSize() / ScaleFactor();
}

Rect Canvas::LocalRect() const {
    return Rect::FromCenter({}, Size());
}

Camera* Canvas::EventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera.Get()) return c;
    return Camera::Main();
}

namespace {
// The camera's own world-to-screen mapping, without the drawn shake.
Affine2D CameraWorldToScreen(const Camera& cam, Vec2 screen) {
    const float upp = cam.UnitsPerPixel();
    if (upp <= 0) return {};
    // Read from the right: the camera's position becomes the origin, world units become pixels,
    // and the origin moves to the middle of the screen.
    return Affine2D::Translate(screen * 0.5f) * Affine2D::Scale({1 / upp, 1 / upp}) *
           Affine2D::Translate(-cam.transform().Position());
}
}  // namespace

Affine2D Canvas::WorldToScreen() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return {};
    const Camera* cam = EventCamera();
    return cam ? CameraWorldToScreen(*cam, gameObject().engine().ScreenSize()) : Affine2D{};
}

Affine2D Canvas::CanvasToWorld() const {
    if (renderMode == RenderMode::WorldSpace)
        return Affine2D::Translate(transform().Position()) *
               Affine2D::Scale({worldScale, worldScale});
    const float k = ScaleFactor();
    const Affine2D toScreen =
        Affine2D::Translate(gameObject().engine().ScreenSize() * 0.5f) * Affine2D::Scale({k, k});
    if (renderMode == RenderMode::ScreenSpaceOverlay) return toScreen;
    // Undoing the camera's mapping here cancels it in CanvasToScreen(), so a camera canvas keeps
    // filling the window wherever the camera goes.
    return WorldToScreen().Inverse() * toScreen;
}

}  // namespace vb
