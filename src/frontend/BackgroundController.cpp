#include "frontend/BackgroundController.hpp"

#include <cmath>

#include "platform/ComponentRegistry.hpp"
#include "platform/Time.hpp"

namespace vb {

VB_COMPONENT(BackgroundController);

void BackgroundController::OnCreate() {
    backgroundRendering = GetComponent<Renderer>();
}

void BackgroundController::OnFrame() {
    Renderer* renderer = backgroundRendering.Get();
    if (!renderer) return;
    // Its own copy of the material: the shared one may dress other things.
    Material& material = *renderer->GetMaterial();
    const Vec2 offset = material.MainTextureOffset();
    // The texture repeats every unit: kept within one, it never loses precision.
    const float x = std::fmod(offset.x + animationSpeed * Time::DeltaTime(), 1.0f);
    material.SetMainTextureOffset({x, offset.y});
}

}  // namespace vb
