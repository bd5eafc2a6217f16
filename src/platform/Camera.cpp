#include "platform/Camera.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(Camera);

Camera* Camera::Main() {
    Engine& engine = Engine::Current();
    // Guns, targets and the drawing ask many times a frame: look once a frame,
    // and again only if the camera found has gone or been switched off since.
    struct Found {
        std::uint64_t frame = 0;
        Ref<Camera> camera;
    };
    Found& found = engine.Kept<Found>();
    if (found.frame == engine.clock().frame)
        if (Camera* c = found.camera.Get(); c && c->IsActiveAndEnabled()) return c;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (Camera* c : engine.LiveComponents<Camera>()) {
        if (c->gameObject().CompareTag("MainCamera")) {
            tagged = c;
            break;
        }
        if (!first) first = c;
    }
    found = {engine.clock().frame, tagged ? tagged : first};
    return found.camera.Get();
}

float Camera::UnitsPerPixel() const {
    const Vec2 screen = gameObject().engine().ScreenSize();
    return screen.y > 0 ? 2.0f * orthographicSize / screen.y : 0.0f;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec2 size = gameObject().engine().ScreenSize();
    return transform().Position() + (screen - size * 0.5f) * UnitsPerPixel();
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    const Vec2 size = gameObject().engine().ScreenSize();
    const float upp = UnitsPerPixel();
    return size * 0.5f + (upp > 0 ? (world - transform().Position()) / upp : Vec2{});
}

}  // namespace vb
