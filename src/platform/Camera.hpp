#pragma once
// The orthographic camera: looks down the view axis at its object's
// position; `orthographicSize` is half the visible height in world units.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.08f, 0.08f, 0.1f, 1.0f};

    void Describe(Fields& f) override {
        f("orthographicSize", orthographicSize)("backgroundColor", backgroundColor);
    }

    // The live camera tagged "MainCamera", else the first live camera.
    static Camera* Main();

    // Screen pixels (origin bottom-left) to world units and back.
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // World units per screen pixel.
    float UnitsPerPixel() const;
};

}  // namespace vb
