#pragma once
// What every drawn model shares: its sorting layer and order and its
// material. The drawing pass collects the live renderers outside canvases,
// sorts them by layer rank, then order, then creation, and calls Draw.
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/RenderContext.hpp"

namespace vb {

class Renderer : public Component {
  public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // The material in use: the shared one the scene named, or this
    // renderer's own copy once GetMaterial() has made it.
    const MaterialRef& SharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialRef material) { material_ = std::move(material); }
    // This renderer's own copy, made from the shared one on first use;
    // changing it changes this renderer only.
    MaterialRef GetMaterial();
    // Draws with `material` from now on (the copy made before is dropped).
    void SetMaterial(MaterialRef material) { material_ = std::move(material); }

    virtual void Draw(RenderContext&) {}

  protected:
    // The fields every renderer shares; subclasses call it from Describe.
    void DescribeRenderer(Fields& f) {
        f("sortingLayer", sortingLayer)("sortingOrder", sortingOrder)("material", material_);
    }

  private:
    MaterialRef material_;
};

}  // namespace vb
