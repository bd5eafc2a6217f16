#pragma once
// Plays the final vault's entrance cutscene of the boss.
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class CutsceneBoss01Man final : public CutsceneManager {
  public:
    void Describe(Fields& f) override {
        CutsceneManager::Describe(f);
        f.Operation("PlayCutsceneBoss01", &CutsceneBoss01Man::PlayCutsceneBoss01);
    }
    void PlayCutsceneBoss01() { Play(); }
};

}  // namespace vb
