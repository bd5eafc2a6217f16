#pragma once
// Placed on any object of a scene to tune the navigation mesh that is built
// from the scene's tile map (read once, when the scene is built).
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class NavMeshSettings : public Component {
public:
    float agentRadius = 0.3f;
    int voxelsPerCell = 0;

    void Describe(Fields& f) override {
        f("agentRadius", agentRadius)("voxelsPerCell", voxelsPerCell);
    }
};

}  // namespace vb
