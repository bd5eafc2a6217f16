#pragma once
// Plays arena 1's grid door opening when the arena is cleared.
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class CutArena1GridDoor1Man final : public CutsceneManager {
  public:
    void Describe(Fields& f) override {
        CutsceneManager::Describe(f);
        f.Operation("PlayCutArena1GridDoor1", &CutArena1GridDoor1Man::PlayCutArena1GridDoor1);
    }
    void PlayCutArena1GridDoor1() { Play(); }
};

}  // namespace vb
