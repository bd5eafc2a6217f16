#include "platform/animation/AnimatorSystem.hpp"

#include "platform/animation/Animator.hpp"

namespace vb {

VB_SYSTEM(AnimatorSystem, 40);

void AnimatorSystem::Add(Animator& animator) {
    if (animator.registered_) return;
    animator.registered_ = true;
    animators_.emplace_back(animator);
}

void AnimatorSystem::Animate() {
    const Clock& clock = engine_.clock();
    // Moments may make or switch off animators: walk the list as it was.
    const std::vector<Ref<Animator>> animators = animators_;
    for (const Ref<Animator>& ref : animators) {
        Animator* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        const double delta =
            a->updateMode == AnimatorUpdateMode::RealTime ? clock.unscaledDelta : clock.delta;
        try {
            a->Advance(static_cast<float>(delta) * a->speed);
        } catch (const std::exception& e) {
            engine_.ReportError("an animator", e);
        }
    }
    std::erase_if(animators_, [](const Ref<Animator>& ref) {
        Animator* a = ref.Get();
        if (a && a->IsActiveAndEnabled()) return false;
        if (a) a->registered_ = false;
        return true;
    });
}

}  // namespace vb
