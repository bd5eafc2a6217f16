#pragma once
// A safe's inner box: SafeBoxAnimation() shows it open. The scene decides
// when (the self-opening safe's animation calls it as its door swings).
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"

namespace vb {

class SafeBoxController final : public Component {
  public:
    Ref<Animator> _safeBoxAnimator;

    void Describe(Fields& f) override {
        f("_safeBoxAnimator", _safeBoxAnimator);
        f.Operation("SafeBoxAnimation", &SafeBoxController::SafeBoxAnimation);
    }
    void SafeBoxAnimation() { _safeBoxAnimator->SetBool("SafeBoxOpened", true); }
};

}  // namespace vb
