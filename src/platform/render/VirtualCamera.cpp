/*
 * A camera that signs in with the render system while active, eases towards its target when told
 * to, and computes a shake offset without moving itself.
 */
#include "platform/render/VirtualCamera.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vb {

VB_COMPONENT(VirtualCamera);

void VirtualCamera::OnActivated() {
    gameObject().engine().GetSystem<RenderSystem>().Track(this);
}
void VirtualCamera::OnDeactivated() {
    gameObject().engine().GetSystem<RenderSystem>().Untrack(this);
}

Vec2 VirtualCamera::NoiseOffset(double time) const {
    if (noiseAmplitude == 0.0f) return {};
    // A few unrelated sines read as noise and never repeat visibly.
    const double t = time * static_cast<double>(noiseFrequency) * 2.0 * 3.14159265358979;
    // The weights add up to 1, so neither axis exceeds the amplitude times kUnitsPerAmplitude.
    const float x = static_cast<float>(0.55 * std::sin(t * 7.3) + 0.30 * std::sin(t * 17.9 + 1.7) +
                                       0.15 * std::sin(t * 31.1 + 4.1));
    const float y =
        static_cast<float>(0.55 * std::sin(t * 8.7 + 2.3) + 0.30 * std::sin(t * 15.3 + 0.4) +
                           0.15 * std::sin(t * 27.7 + 3.3));
    return Vec2{x, y} * (noiseAmplitude * kUnitsPerAmplitude);
}

void VirtualCamera::UpdateFollow(float dt) {
    GameObject* target = follow.Get();
    if (!target) return;
    const Vec2 goal = target->transform().Position() + followOffset;
    Transform& t = transform();
    // The first placement jumps to the goal, so the view does not glide in from wherever the
    // object stood. Zero damping jumps too, which also avoids the division below.
    if (!placed_ || damping <= 0.0f) {
        t.SetPosition(goal);
    } else {
        // Exponential easing depends on elapsed time and not on frame count: with damping 1, a
        // step of 0.1 s covers 26 percent of the gap, as do two of 0.05 s towards a still goal.
        const float k = 1.0f - std::exp(-dt * 3.0f / damping);
        t.SetPosition(t.Position() + (goal - t.Position()) * k);
    }
    placed_ = true;
}

}  // namespace vb
