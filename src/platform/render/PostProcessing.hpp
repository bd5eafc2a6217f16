#pragma once
// The camera's post-processing switch. On the main camera's object: while
// `renderPostProcessing` is on, the world is drawn with a warm tint and a
// darkened rim (the UI stays clean over it).
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class PostProcessing : public Component {
  public:
    bool renderPostProcessing = true;
    float vignette = 0.6f;
    Color tint{1.0f, 0.62f, 0.28f, 0.14f};

    void Describe(Fields& f) override {
        f("renderPostProcessing", renderPostProcessing)("vignette", vignette)("tint", tint);
    }
};

}  // namespace vb
