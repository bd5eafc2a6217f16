#pragma once
// Plays the gold vault's cutscene of the final vault opening.
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class CutsceneFinalVaultManager final : public CutsceneManager {
  public:
    void Describe(Fields& f) override {
        CutsceneManager::Describe(f);
        f.Operation("PlayCutsceneFinalVault", &CutsceneFinalVaultManager::PlayCutsceneFinalVault);
    }
    void PlayCutsceneFinalVault() { Play(); }
};

}  // namespace vb
