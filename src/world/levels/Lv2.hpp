#pragma once
// The computers room's level script. On the first arrival the security-camera
// cutscene plays; solving the pipe puzzle plays the computers cutscene, slides
// the picture aside and shows the key behind it until it is picked up. Every
// frame the floor is set again from the save, so it looks right on any return.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "world/levels/CutCameraSecurityManager.hpp"
#include "world/levels/CutComputersPuzzleManager.hpp"
#include "world/levels/OneTimeCutscene.hpp"

namespace vb {

class Lv2 final : public Component {
  public:
    Ref<GameObject> pivotHud;
    Ref<Animator> _playerAnimator;  // the player's, found when the script starts
    Ref<CutComputersPuzzleManager> _cutComputersPuzzleMan;
    Ref<GameObject> cutComputersPuzzleObject;
    Ref<CutCameraSecurityManager> _cutCameraSecurityMan;
    Ref<GameObject> cutCameraSecurityObject;
    // Only the first is used: shown while the key is held and the padlocked door is shut.
    std::vector<Ref<GameObject>> objects;
    Ref<GameObject> picture;
    Ref<GameObject> key1;

    // Where the picture hangs once the puzzle has moved it.
    static constexpr Vec2 kPictureMoved{-13.0f, 5.3f};

    // The pipe puzzle calls it once it has saved the puzzle solved.
    void PlayCutsceneComputersPuzzle();

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;

  private:
    OneTimeCutscene ComputersPuzzle() const;
    OneTimeCutscene CameraSecurity() const;
    void ShowKey();
};

}  // namespace vb
