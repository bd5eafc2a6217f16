#pragma once
// Behaviour task: the boss rests, then jumps to its next resting point;
// done once it has landed there, vulnerable again.
#include "boss/Boss01_Action.hpp"

namespace vb {

class Boss01_Movement final : public Boss01_Action {
  public:
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace vb
