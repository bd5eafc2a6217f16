#include "demo/LightsOut.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(LightsOut);

void LightsOut::OnStart() {
    if (_emergencyLamp) _emergencyLamp->TurnOff();
    StartSequence(Cycle());
}

void LightsOut::OnAfterFrame() {
    // The carried light rides along with its carrier.
    if (_carriedLight && _carrier)
        _carriedLight->transform().SetPosition(_carrier->transform().Position());
}

Sequence LightsOut::Cycle() {
    while (true) {
        co_await Wait::Seconds(litFor);
        if (!_roomLight) continue;
        // A failing tube: off, on, off, on, then out.
        for (const float wait : {0.08f, 0.12f, 0.06f, 0.2f}) {
            _roomLight->Toggle();
            co_await Wait::Seconds(wait);
        }
        _roomLight->TurnOff();
        if (_emergencyLamp) _emergencyLamp->TurnOn();
        ++blackouts;
        co_await Wait::Seconds(darkFor);
        if (_emergencyLamp) _emergencyLamp->TurnOff();
        _roomLight->TurnOn();
    }
}

}  // namespace vb
