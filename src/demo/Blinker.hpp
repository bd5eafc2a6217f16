#pragma once
// Demo: a timed sequence that switches a target on and off, and a scheduled
// call that counts ticks.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class Blinker : public Component {
public:
    Ref<GameObject> _target;
    float period = 0.5f;
    int blinks = 0;
    int ticks = 0;

    void Describe(Fields& f) override {
        f("_target", _target)("period", period)("blinks", blinks)("ticks", ticks);
        f.Operation("Tick", &Blinker::Tick);
    }
    void OnStart() override;
    void Tick() { ++ticks; }

private:
    Sequence Blink();
};

}  // namespace vb
