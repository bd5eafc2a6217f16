#pragma once
// Plays the computers room's cutscene on the first arrival.
#include "world/levels/CutsceneManager.hpp"

namespace vb {

class CutCameraSecurityManager final : public CutsceneManager {
  public:
    void Describe(Fields& f) override {
        CutsceneManager::Describe(f);
        f.Operation("PlayCutsceneCameraSecurity", &CutCameraSecurityManager::PlayCutsceneCameraSecurity);
    }
    void PlayCutsceneCameraSecurity() { Play(); }
};

}  // namespace vb
