#pragma once
// The small safe in the computers room that swings open by itself once the
// pipe puzzle is solved, and stays open on every later visit.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"

namespace vb {

class SmallSafe final : public Component {
  public:
    Ref<Animator> _smallSafeAnimator;

    void Describe(Fields& f) override { f("_smallSafeAnimator", _smallSafeAnimator); }
    void OnFrame() override;
};

}  // namespace vb
