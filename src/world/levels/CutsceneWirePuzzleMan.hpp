#pragma once
// Plays the money vault's cutscene after the wire puzzle.
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class CutsceneWirePuzzleMan final : public CutsceneManager {
  public:
    void Describe(Fields& f) override {
        CutsceneManager::Describe(f);
        f.Operation("PlayCutsceneWirePuzzle", &CutsceneWirePuzzleMan::PlayCutsceneWirePuzzle);
    }
    void PlayCutsceneWirePuzzle() { Play(); }
};

}  // namespace vb
