#pragma once
// Arena 4's exit, back to the gold vault.
#include "world/doors/ArenaExitDoor.hpp"

namespace vb {

class Door1Arena_04 final : public ArenaExitDoor<&SaveData::arena4DoorOpened> {};

}  // namespace vb
