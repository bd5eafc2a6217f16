#pragma once
// The gold vault's door into arena 1.
#include "world/doors/ArenaEntryDoor.hpp"

namespace vb {

class Door2GoldVault final
    : public ArenaEntryDoor<&SaveData::arena1DoorOpened, &SaveData::arena1Completed> {};

}  // namespace vb
