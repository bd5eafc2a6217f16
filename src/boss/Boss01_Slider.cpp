/*
 * Passes the boss's life to a slider running from 0 to the maximum, clamping negatives to 0;
 * without a slider the setters do nothing.
 */
#include "boss/Boss01_Slider.hpp"

#include <algorithm>

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Boss01_Slider);

void Boss01_Slider::SetLifeMax(int lifeMax) {
    if (!lifeBar) return;
    lifeBar->SetMinValue(0.0f);
    lifeBar->SetMaxValue(static_cast<float>(std::max(lifeMax, 0)));
}

void Boss01_Slider::SetLife(int life) {
    if (lifeBar) lifeBar->SetValueWithoutNotify(static_cast<float>(std::max(life, 0)));
}

}  // namespace vb
