#pragma once
// Arena 2's exit, back to the gold vault.
#include "world/doors/ArenaExitDoor.hpp"

namespace vb {

class Door1Arena_02 final : public ArenaExitDoor<&SaveData::arena2DoorOpened> {};

}  // namespace vb
