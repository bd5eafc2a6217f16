#pragma once
// A test component with one field of every reference and value kind.
#include "platform/Probe.hpp"

namespace vb::test {

class Linker : public Component {
public:
    Ref<GameObject> target;
    Ref<Probe> probe;
    TemplateRef spawn;
    Vec2 offset;
    Color tint;
    std::vector<int> counts;
    OperationBinding onPress;

    void Describe(Fields& f) override {
        f("target", target)("probe", probe)("spawn", spawn)("offset", offset)("tint", tint)(
            "counts", counts)("onPress", onPress);
    }
};

}  // namespace vb::test
