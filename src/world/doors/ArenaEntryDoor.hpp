#pragma once
// A gold-vault door into an arena: open while the arena's door flag is up.
// Going into an arena not yet cleared lowers the flag, after the wait and
// without a save, so the arena's exit stays shut until it is cleared.
#include "services/SaveData.hpp"
#include "world/doors/LevelDoor.hpp"

namespace vb {

template <bool SaveData::*DoorOpened, bool SaveData::*Completed>
class ArenaEntryDoor : public LevelDoor {
  protected:
    bool Condition(const SaveData& save) const override { return save.*DoorOpened; }
    void BeforeLoad(SaveData& save) override {
        if (!(save.*Completed)) save.*DoorOpened = false;
    }
};

}  // namespace vb
