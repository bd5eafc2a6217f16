#pragma once
// The cleaner of the gold vault; she screams the instant she is spoken to.
#include "dialogue/CleanerController.hpp"

namespace vb {

class Cleaner2Controller final : public CleanerController {
  public:
    Ref<Animator> cleaner2Animator;

    void Describe(Fields& f) override { DescribeCleaner(f, "cleaner2Animator"); }

  protected:
    Ref<Animator>& CleanerAnimator() override { return cleaner2Animator; }
    Fx ScareEffect() const override { return Fx::Cleaner2Startled; }
    float ScareDelay() const override { return 0.0f; }
    int FloorCode() const override { return 5; }
    const char* Speaker() const override { return "Cleaner2"; }
    const char* Floor() const override { return "GoldVault"; }
};

}  // namespace vb
