#pragma once
// Demo: a room whose lights go out. Every `litFor` seconds the room's light
// flickers and dies for `darkFor` seconds: the dim night light, an emergency
// lamp and the light carried by `_carrier` are all that is left.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/GlobalLight2D.hpp"
#include "platform/render/PointLight2D.hpp"

namespace vb {

class LightsOut : public Component {
public:
    Ref<GlobalLight2D> _roomLight;
    Ref<PointLight2D> _emergencyLamp;
    Ref<PointLight2D> _carriedLight;
    Ref<GameObject> _carrier;
    float litFor = 5.0f;
    float darkFor = 3.0f;
    int blackouts = 0;

    void Describe(Fields& f) override {
        f("_roomLight", _roomLight)("_emergencyLamp", _emergencyLamp)(
            "_carriedLight", _carriedLight)("_carrier", _carrier)("litFor", litFor)(
            "darkFor", darkFor)("blackouts", blackouts);
    }
    void OnStart() override;
    void OnAfterFrame() override;

private:
    Sequence Cycle();
};

}  // namespace vb
