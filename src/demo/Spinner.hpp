#pragma once
// Demo: turns its object at a steady rate and drifts it with the arrow keys
// or WASD, so a replayed input script visibly moves something.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class Spinner : public Component {
public:
    float degreesPerSecond = 90.0f;
    float moveSpeed = 3.0f;

    void Describe(Fields& f) override {
        f("degreesPerSecond", degreesPerSecond)("moveSpeed", moveSpeed);
    }
    void OnFrame() override;
};

}  // namespace vb
