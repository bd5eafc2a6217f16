#pragma once
// Arena 3: opens its exit and plays its grid-door cutscene once its last enemy is dead.
#include "world/arenas/ArenaManager.hpp"
#include "world/arenas/CutArena3GridDoor1Man.hpp"

namespace vb {

class Arena3Manager final
    : public NumberedArenaManager<3, CutArena3GridDoor1Man, &SaveData::arena3Completed,
                                  &SaveData::arena3DoorOpened,
                                  &SaveData::cutArena3GridDoor1Passed> {};

}  // namespace vb
