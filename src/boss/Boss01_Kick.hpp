#pragma once
// Behaviour task: the boss winds up a kick. The kick lands later, when the
// clip says so, so the task is over at once unless the foot is already
// down: the tree gives the kick its time with a wait after it.
#include "boss/Boss01_Action.hpp"

namespace vb {

class Boss01_Kick final : public Boss01_Action {
  public:
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace vb
