#pragma once
// The large safe: six to ten coins, a blast and falling metal when it bursts.
// Number 1 is remembered in the save.
#include "world/loot/SafeObject.hpp"

namespace vb {

class LargeSafeObject final : public SafeObject {
  public:
    int largeSafe = 0;
    Ref<Animator> _largeSafeAnimator;

    void Describe(Fields& f) override;

  protected:
    const Kind& SafeKind() const override;
    int SafeNumber() const override { return largeSafe; }
    Animator& SafeAnimator() const override { return *_largeSafeAnimator; }
};

}  // namespace vb
