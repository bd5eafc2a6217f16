#pragma once
// Arena 4: opens its exit and plays its grid-door cutscene once its last enemy is dead.
#include "world/arenas/ArenaManager.hpp"
#include "world/arenas/CutArena4GridDoor1Man.hpp"

namespace vb {

class Arena4Manager final
    : public NumberedArenaManager<4, CutArena4GridDoor1Man, &SaveData::arena4Completed,
                                  &SaveData::arena4DoorOpened,
                                  &SaveData::cutArena4GridDoor1Passed> {};

}  // namespace vb
