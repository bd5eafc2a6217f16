#pragma once
// The computer of the pipe puzzle: walking up to it offers the interaction
// until the puzzle is solved, and the interaction stops the game clock and
// opens the puzzle panel.
#include "puzzles/InteractionArea.hpp"

namespace vb {

class ComputerController final : public InteractionArea {
  public:
    Ref<GameObject> computerPuzzlePanel;
    bool openPuzzle = false;  // the E key has opened the panel

    void Describe(Fields& f) override;
    void Interaction() override;
    // The puzzle is solved: the area offers nothing more.
    void PuzzleSolved();

  protected:
    bool Offers() const override;
    void KeyPressed() override;
};

}  // namespace vb
