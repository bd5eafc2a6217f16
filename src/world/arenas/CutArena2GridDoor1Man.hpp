#pragma once
// Plays arena 2's grid door opening when the arena is cleared.
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class CutArena2GridDoor1Man final : public CutsceneManager {
  public:
    void Describe(Fields& f) override {
        CutsceneManager::Describe(f);
        f.Operation("PlayCutArena2GridDoor1", &CutArena2GridDoor1Man::PlayCutArena2GridDoor1);
    }
    void PlayCutArena2GridDoor1() { Play(); }
};

}  // namespace vb
