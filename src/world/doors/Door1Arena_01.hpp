#pragma once
// Arena 1's exit, back to the gold vault.
#include "world/doors/ArenaExitDoor.hpp"

namespace vb {

class Door1Arena_01 final : public ArenaExitDoor<&SaveData::arena1DoorOpened> {};

}  // namespace vb
