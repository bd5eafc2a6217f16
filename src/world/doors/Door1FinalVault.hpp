#pragma once
// The final vault's way out. Once the boss is dead and the alarm rings it
// runs straight to the closing story, with no save and no transition;
// before that it is a plain way back.
#include "world/doors/LevelDoor.hpp"

namespace vb {

class Door1FinalVault final : public LevelDoor {
  protected:
    bool LeaveAtOnce(SaveData& save) override;
};

}  // namespace vb
