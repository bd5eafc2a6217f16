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
        f("agentRadius", agentRadius)
            .Check("agentRadius", agentRadius >= 0 && agentRadius <= 16,
                   "an agent radius is from 0 to 16");
        f("voxelsPerCell", voxelsPerCell)
            .Check("voxelsPerCell",
                   voxelsPerCell == 0 || (voxelsPerCell >= 4 && voxelsPerCell <= 16),
                   "voxels per cell are 0 (chosen by the radius) or 4 to 16");
    }
};

}  // namespace vb
