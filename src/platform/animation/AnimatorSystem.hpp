#pragma once
// Moves every live Animator on once a frame, in the animation phase, each
// by the frame time of its own update mode (game or real) and speed.
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Ref.hpp"

namespace vb {

class Animator;

class AnimatorSystem : public System {
  public:
    using System::System;

    void Animate() override;

  private:
    friend class Animator;
    void Add(Animator& animator);

    std::vector<Ref<Animator>> animators_;  // in the order they went live
};

}  // namespace vb
