#pragma once
// Scrolls the menu's background sideways without end: every frame its
// material's main texture offset moves along x by animationSpeed texture
// units a second.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/Renderer.hpp"

namespace vb {

class BackgroundController : public Component {
  public:
    float animationSpeed = 1.0f;
    Ref<Renderer> backgroundRendering;

    void Describe(Fields& f) override { f("animationSpeed", animationSpeed); }
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace vb
