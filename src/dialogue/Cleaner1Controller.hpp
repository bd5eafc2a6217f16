#pragma once
// The cleaner of the money vault; her scream comes a moment after she turns.
#include "dialogue/CleanerController.hpp"

namespace vb {

class Cleaner1Controller final : public CleanerController {
  public:
    Ref<Animator> cleaner1Animator;

    void Describe(Fields& f) override { DescribeCleaner(f, "cleaner1Animator"); }

  protected:
    Ref<Animator>& CleanerAnimator() override { return cleaner1Animator; }
    Fx ScareEffect() const override { return Fx::Cleaner1Startled; }
    float ScareDelay() const override { return 0.45f; }
    int FloorCode() const override { return 4; }
    const char* Speaker() const override { return "Cleaner1"; }
    const char* Floor() const override { return "MoneyVault"; }
};

}  // namespace vb
