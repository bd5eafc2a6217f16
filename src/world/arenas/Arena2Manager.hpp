#pragma once
// Arena 2: opens its exit and plays its grid-door cutscene once its last enemy is dead.
#include "world/arenas/ArenaManager.hpp"
#include "world/arenas/CutArena2GridDoor1Man.hpp"

namespace vb {

class Arena2Manager final
    : public NumberedArenaManager<2, CutArena2GridDoor1Man, &SaveData::arena2Completed,
                                  &SaveData::arena2DoorOpened,
                                  &SaveData::cutArena2GridDoor1Passed> {};

}  // namespace vb
