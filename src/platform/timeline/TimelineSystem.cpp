#include "platform/timeline/TimelineSystem.hpp"

#include "platform/timeline/TimelineDirector.hpp"

namespace vb {

// Before the animators (40), so a parameter set by a track counts this frame.
VB_SYSTEM(TimelineSystem, 35);

void TimelineSystem::Add(TimelineDirector& director) {
    if (director.registered_) return;
    director.registered_ = true;
    directors_.emplace_back(director);
}

void TimelineSystem::Animate() {
    const Clock& clock = engine_.clock();
    // Keys may start other directors: walk the list as it was.
    const std::vector<Ref<TimelineDirector>> directors = directors_;
    for (const Ref<TimelineDirector>& ref : directors) {
        TimelineDirector* d = ref.Get();
        if (!d || !d->IsActiveAndEnabled()) continue;
        const double delta =
            d->updateMode == TimelineUpdateMode::RealTime ? clock.unscaledDelta : clock.delta;
        d->Advance(static_cast<float>(delta));
    }
    std::erase_if(directors_, [](const Ref<TimelineDirector>& ref) {
        TimelineDirector* d = ref.Get();
        const bool keep = d && d->IsActiveAndEnabled() && (d->IsPlaying() || d->IsPaused());
        if (d && !keep) d->registered_ = false;
        return !keep;
    });
}

}  // namespace vb
