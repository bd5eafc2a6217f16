#pragma once
// Behaviour task: the boss opens its launcher and sends homing missiles
// until the launcher's attack time is over.
#include "boss/Boss01_Action.hpp"

namespace vb {

class Boss01_BallisticMissile final : public Boss01_Action {
  public:
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace vb
