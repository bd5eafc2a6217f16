/*
 * Toggles the target every `period` seconds in an endless sequence, beside a repeating call that
 * counts ticks once a second.
 */
#include "demo/Blinker.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(Blinker);

void Blinker::OnStart() {
    StartSequence(Blink());
    InvokeRepeating(&Blinker::Tick, 1.0f, 1.0f);
}

Sequence Blinker::Blink() {
    while (true) {
        co_await Wait::Seconds(period);
        // Without a target the loop keeps waiting, and blinks does not grow.
        if (_target) {
            _target->SetActive(!_target->ActiveSelf());
            ++blinks;
        }
    }
}

}  // namespace vb
