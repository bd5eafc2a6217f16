#include "platform/Camera.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(Camera);

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Engine::Current().LiveComponents<Camera>()) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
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
