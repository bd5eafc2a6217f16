#pragma once
// An arena's way back to the gold vault: shut while the arena's door flag is
// down, which the gold-vault door lowers on the way into an uncleared arena
// and the arena raises again once its last enemy is dead.
#include "services/SaveData.hpp"
#include "world/doors/LevelDoor.hpp"

namespace vb {

template <bool SaveData::*DoorOpened>
class ArenaExitDoor : public LevelDoor {
  protected:
    bool Condition(const SaveData& save) const override { return save.*DoorOpened; }
};

}  // namespace vb
