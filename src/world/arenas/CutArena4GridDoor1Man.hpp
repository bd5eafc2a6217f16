#pragma once
// Plays arena 4's grid door opening when the arena is cleared.
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class CutArena4GridDoor1Man final : public CutsceneManager {
  public:
    void Describe(Fields& f) override {
        CutsceneManager::Describe(f);
        f.Operation("PlayCutArena4GridDoor1", &CutArena4GridDoor1Man::PlayCutArena4GridDoor1);
    }
    void PlayCutArena4GridDoor1() { Play(); }
};

}  // namespace vb
