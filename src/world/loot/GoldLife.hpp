#pragma once
// The life bar over a pile of gold: the pile tells, the bar shows.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/ui/Slider.hpp"

namespace vb {

class GoldLife final : public Component {
  public:
    Ref<Slider> lifeBar;

    void Describe(Fields& f) override { f("lifeBar", lifeBar); }
    void SetLifeMax(int lifeMax) { lifeBar->SetMaxValue(static_cast<float>(lifeMax)); }
    void SetLife(int life) { lifeBar->SetValue(static_cast<float>(life)); }
};

}  // namespace vb
