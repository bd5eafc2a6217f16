#pragma once
// Plays arena 3's grid door opening when the arena is cleared.
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class CutArena3GridDoor1Man final : public CutsceneManager {
  public:
    void Describe(Fields& f) override {
        CutsceneManager::Describe(f);
        f.Operation("PlayCutArena3GridDoor1", &CutArena3GridDoor1Man::PlayCutArena3GridDoor1);
    }
    void PlayCutArena3GridDoor1() { Play(); }
};

}  // namespace vb
