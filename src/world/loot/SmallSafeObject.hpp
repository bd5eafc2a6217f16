#pragma once
// A small safe: one to five coins, a sharp pop when it bursts. Numbers 1 to 3
// are remembered in the save.
#include "world/loot/SafeObject.hpp"

namespace vb {

class SmallSafeObject final : public SafeObject {
  public:
    int smallSafe = 0;
    Ref<Animator> _safe1Animator;

    void Describe(Fields& f) override;

  protected:
    const Kind& SafeKind() const override;
    int SafeNumber() const override { return smallSafe; }
    Animator& SafeAnimator() const override { return *_safe1Animator; }
};

}  // namespace vb
