#pragma once
// The gold vault's door into arena 3.
#include "world/doors/ArenaEntryDoor.hpp"

namespace vb {

class Door4GoldVault final
    : public ArenaEntryDoor<&SaveData::arena3DoorOpened, &SaveData::arena3Completed> {};

}  // namespace vb
