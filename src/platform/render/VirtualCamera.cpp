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

void VirtualCamera::NoteStep() {
    const GameObject* target = follow.Get();
    if (!target) return;
    const Vec2 at = target->transform().Position();
    stepFrom_ = stepped_ == target ? stepTo_ : at;
    stepTo_ = at;
    stepped_ = target;
}

void VirtualCamera::UpdateFollow(float dt, float stepFraction) {
    GameObject* target = follow.Get();
    if (!target) {
        drawnOffset_ = {};
        return;
    }
    const Vec2 at = target->transform().Position();
    // Moved by frame code since the last step, or new: drawn where it stands, and the next
    // step starts from here.
    if (stepped_ != target || Vec2::Distance(at, stepTo_) > 1e-6f * (1.0f + at.Length())) {
        stepped_ = target;
        stepFrom_ = stepTo_ = at;
    }
    const Vec2 drawnAt = stepFrom_ + (stepTo_ - stepFrom_) * stepFraction;
    const Vec2 goal = at + followOffset;
    Transform& t = transform();
    if (!placed_ || damping <= 0.0f) {
        t.SetPosition(goal);
        drawnOffset_ = drawnAt - at;
    } else {
        // The view eases after the drawn target as the camera after the target: the two
        // differ by an offset that eases after the target's own.
        const float k = 1.0f - std::exp(-dt * 3.0f / damping);
        t.SetPosition(t.Position() + (goal - t.Position()) * k);
        drawnOffset_ += (drawnAt - at - drawnOffset_) * k;
    }
    placed_ = true;
}

}  // namespace vb
