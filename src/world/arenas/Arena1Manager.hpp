#pragma once
// Arena 1: opens its exit and plays its grid-door cutscene once its last enemy is dead.
#include "world/arenas/ArenaManager.hpp"
#include "world/arenas/CutArena1GridDoor1Man.hpp"

namespace vb {

class Arena1Manager final
    : public NumberedArenaManager<1, CutArena1GridDoor1Man, &SaveData::arena1Completed,
                                  &SaveData::arena1DoorOpened,
                                  &SaveData::cutArena1GridDoor1Passed> {};

}  // namespace vb
