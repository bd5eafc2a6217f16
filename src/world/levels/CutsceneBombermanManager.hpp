#pragma once
// Plays the money vault's cutscene of the bomb thrower on the first arrival.
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class CutsceneBombermanManager final : public CutsceneManager {
  public:
    void Describe(Fields& f) override {
        CutsceneManager::Describe(f);
        f.Operation("PlayCutsceneBomberman", &CutsceneBombermanManager::PlayCutsceneBomberman);
    }
    void PlayCutsceneBomberman() { Play(); }
};

}  // namespace vb
