#pragma once
// The gold vault's door into arena 2.
#include "world/doors/ArenaEntryDoor.hpp"

namespace vb {

class Door3GoldVault final
    : public ArenaEntryDoor<&SaveData::arena2DoorOpened, &SaveData::arena2Completed> {};

}  // namespace vb
