#pragma once
// The boss's life bar across the top of the screen. Like the ground enemies'
// bars the boss tells and the bar shows (write-only maximum and life), but
// it is a canvas slider: there is one boss and its bar belongs to the screen,
// not over its head.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/ui/Slider.hpp"

namespace vb {

class Boss01_Slider final : public Component {
  public:
    Ref<Slider> lifeBar;

    void SetLifeMax(int lifeMax);
    // Life below zero shows an empty bar.
    void SetLife(int life);
    float Value() const { return lifeBar ? lifeBar->Value() : 0.0f; }

    void Describe(Fields& f) override { f("lifeBar", lifeBar); }
};

}  // namespace vb
