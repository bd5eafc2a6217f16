#pragma once
// A round light at its object's position (see Lighting.hpp): a lamp, the
// player's own light. It shines while live and on; `radius` is in world
// units and does not follow the object's scale.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class PointLight2D : public Component {
public:
    Color color = Color::White();
    float radius = 3.0f;
    float intensity = 1.0f;
    bool on = true;

    void Describe(Fields& f) override;
    void TurnOn() { on = true; }
    void TurnOff() { on = false; }
    void Toggle() { on = !on; }
    bool Shines() const { return on && IsActiveAndEnabled() && radius > 0 && intensity > 0; }
};

}  // namespace vb
