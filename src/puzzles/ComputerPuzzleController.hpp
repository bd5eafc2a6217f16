#pragma once
// The pipe panel's X: closes the panel and lets the game run again. The
// pieces keep their angles, so opening it again goes on with the same puzzle.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class ComputerPuzzleController final : public Component {
  public:
    Ref<GameObject> computerPuzzlePanel;

    void Describe(Fields& f) override {
        f("computerPuzzlePanel", computerPuzzlePanel);
        f.Operation("ButtonX", &ComputerPuzzleController::ButtonX);
    }
    void ButtonX();
};

}  // namespace vb
