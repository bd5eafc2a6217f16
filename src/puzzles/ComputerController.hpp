#pragma once
// The computer of the pipe puzzle: walking up to it offers the interaction
// until the puzzle is solved, and the interaction stops the game clock and
// opens the puzzle panel.
#include "session/InteractionArea.hpp"

namespace vb {

class ComputerController final : public InteractionArea {
  public:
    Ref<GameObject> InteractButton;
    Ref<GameObject> computerPuzzlePanel;
    bool openPuzzle = false;  // the E key has opened the panel

    // The pipe panel holds the clock for this while it is open.
    static constexpr const char* kClockStop = "pipe puzzle";

    void Describe(Fields& f) override;
    // The puzzle is solved: the area offers nothing more.
    void PuzzleSolved();

  protected:
    Ref<GameObject>& UseButton() override { return InteractButton; }
    void Act() override;
    bool Offers() const override;
    void KeyPressed() override;
    ClockStop OwnClockStop() const override { return {computerPuzzlePanel.Get(), kClockStop}; }
};

}  // namespace vb
