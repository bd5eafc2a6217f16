#pragma once
// Plays the computers room's cutscene after the pipe puzzle.
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class CutComputersPuzzleManager final : public CutsceneManager {
  public:
    void Describe(Fields& f) override {
        CutsceneManager::Describe(f);
        f.Operation("PlayCutsceneComputersPuzzle", &CutComputersPuzzleManager::PlayCutsceneComputersPuzzle);
    }
    void PlayCutsceneComputersPuzzle() { Play(); }
};

}  // namespace vb
