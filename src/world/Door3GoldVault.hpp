#pragma once
// The gold vault's door into arena 2.
#include "world/ArenaEntryDoor.hpp"

namespace vb {

class Door3GoldVault final
    : public ArenaEntryDoor<&SaveData::arena2DoorOpened, &SaveData::arena2Completed> {};

}  // namespace vb
