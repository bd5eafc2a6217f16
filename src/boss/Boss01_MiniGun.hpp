#pragma once
// Behaviour task: the boss readies its mini-gun and sprays the player until
// the gun's attack time is over.
#include "boss/Boss01_Action.hpp"

namespace vb {

class Boss01_MiniGun final : public Boss01_Action {
  public:
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace vb
