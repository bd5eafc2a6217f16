#include "platform/animation/AnimatorSystem.hpp"

#include "platform/Prefetch.hpp"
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
    // Moments may make or switch off animators. Those made meanwhile go to the end of the
    // list and wait for the next frame; one switched off before its turn is skipped. The
    // list is walked by place, not copied, since copying a reference touches its target's
    // life token, a look at memory of its own for every animator every frame.
    const std::size_t count = animators_.size();
    constexpr std::size_t kAhead = 4;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            // An animator reads its first lines as it advances: the component's own, its
            // controller and clock, and its parameters' values; and its life token.
            Prefetch<6>(animators_[i + kAhead].TargetAddress());
            Prefetch(animators_[i + kAhead].LifeAddress());
        }
        if (Animator* a = animators_[i].Get(); a && a->IsActiveAndEnabled()) {
            const double delta =
                a->updateMode == AnimatorUpdateMode::RealTime ? clock.unscaledDelta : clock.delta;
            try {
                a->Advance(static_cast<float>(delta) * a->speed);
            } catch (const std::exception& e) {
                engine_.ReportError("an animator", e);
            }
        }
        // Its own moments may have switched it off, or destroyed it.
        Animator* a = animators_[i].Get();
        if (a && a->IsActiveAndEnabled()) {
            if (kept != i) animators_[kept] = std::move(animators_[i]);
            ++kept;
        } else if (a) {
            a->registered_ = false;
        }
    }
    animators_.erase(animators_.begin() + static_cast<std::ptrdiff_t>(kept),
                     animators_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace vb
