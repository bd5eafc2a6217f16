#pragma once
// Arena 3's exit, back to the gold vault.
#include "world/doors/ArenaExitDoor.hpp"

namespace vb {

class Door1Arena_03 final : public ArenaExitDoor<&SaveData::arena3DoorOpened> {};

}  // namespace vb
