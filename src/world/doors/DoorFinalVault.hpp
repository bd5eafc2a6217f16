#pragma once
// The gold vault's door to the final vault: opens once every arena is
// cleared and the cutscene that opens the vault has been shown.
#include "world/doors/LevelDoor.hpp"

namespace vb {

class DoorFinalVault final : public LevelDoor {
  protected:
    bool Condition(const SaveData& save) const override;
};

}  // namespace vb
