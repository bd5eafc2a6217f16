#pragma once
// The gold vault's door into arena 4.
#include "world/doors/ArenaEntryDoor.hpp"

namespace vb {

class Door5GoldVault final
    : public ArenaEntryDoor<&SaveData::arena4DoorOpened, &SaveData::arena4Completed> {};

}  // namespace vb
