#pragma once
// Moves every playing TimelineDirector on once a frame, in the animation
// phase before the animators, each by the frame time of its update mode.
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Ref.hpp"

namespace vb {

class TimelineDirector;

class TimelineSystem : public System {
  public:
    using System::System;

    void Animate() override;

  private:
    friend class TimelineDirector;
    void Add(TimelineDirector& director);

    std::vector<Ref<TimelineDirector>> directors_;  // in the order they started
};

}  // namespace vb
