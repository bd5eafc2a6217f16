/*
 * Gives a renderer its own material, copied on first request.
 */
#include "platform/render/Renderer.hpp"

namespace vb {

MaterialRef Renderer::GetMaterial() {
    if (!material_) {
        material_ = MaterialLibrary::Current().Find("Default");
        if (!material_) material_ = std::make_shared<Material>("Default", "sprite");
    }
    // An instance is kept as it is, so later calls return the same copy.
    if (!material_->IsInstance()) material_ = material_->Instance();
    return material_;
}

}  // namespace vb
