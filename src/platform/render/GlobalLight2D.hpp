#pragma once
// The light level of a whole scene (see Lighting.hpp): while it is live and
// on, everything is lit at least by `color` times `intensity`. A scene with
// one is dark wherever it and the point lights do not reach.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class GlobalLight2D : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;  // 0 pitch dark, 1 full light
    bool on = true;

    void Describe(Fields& f) override;
    void TurnOn() { on = true; }
    void TurnOff() { on = false; }
    void Toggle() { on = !on; }
    bool Shines() const { return on && IsActiveAndEnabled(); }
};

}  // namespace vb
