#pragma once
// The pipe puzzle's referee, one per scene: it counts the pieces under the
// holder and the placed ones, and once every piece is placed it hacks the
// computer, closes the panel, saves the puzzle as solved and hands over to
// the floor's cutscene. The game clock stands still meanwhile: its one wait
// runs in real time.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "puzzles/ComputerController.hpp"
#include "world/levels/Lv2.hpp"

namespace vb {

class PipesController final : public Component {
  public:
    Ref<GameObject> pipesObject;
    Ref<GameObject> pipesHolder;
    Ref<Lv2> _lv2;  // the floor's level script, found when the scene names none
    Ref<ComputerController> _computerController;
    Ref<GameObject> computerPuzzlePanel;
    Ref<Animator> _computerScreen;
    int totalPipes = 0;
    int correctedPipes = 0;
    float delay = 1.0f;  // seconds of real time
    Ref<AudioSource> _audioSourceButton;
    bool isMobile = false;

    void Describe(Fields& f) override;
    void OnStart() override;

    void CorrectMove();
    void WrongMove() { --correctedPipes; }

  private:
    Sequence Victory();
};

}  // namespace vb
