/*
 * Turns life numbers into the width and place of a bar sprite, working from the shape recorded in
 * OnCreate so that repeated changes do not add up.
 */
#include "enemies/EnemySlider.hpp"

#include <algorithm>

namespace vb {

void EnemySlider::OnCreate() {
    if (!lifeBar) return;
    restPosition_ = lifeBar->transform().LocalPosition();
    restScale_ = lifeBar->transform().LocalScale();
    Show();
}

void EnemySlider::SetLifeMax(int lifeMax) {
    maxValue = static_cast<float>(lifeMax);
    value = std::clamp(value, 0.0f, std::max(maxValue, 0.0f));
    Show();
}

void EnemySlider::SetLife(int life) {
    value = std::clamp(static_cast<float>(life), 0.0f, std::max(maxValue, 0.0f));
    Show();
}

float EnemySlider::Fill() const {
    // A maximum of zero counts as empty and avoids a division by zero.
    return maxValue > 0.0f ? value / maxValue : 0.0f;
}

// The left end stays put; the right end comes in.
void EnemySlider::Show() {
    if (!lifeBar) return;
    const float fill = Fill();
    Transform& bar = lifeBar->transform();
    bar.SetLocalScale({restScale_.x * fill, restScale_.y});
    // With width 1 and half the life left, the centre moves 0.25 to the left.
    bar.SetLocalPosition({restPosition_.x - (1.0f - fill) * width / 2.0f, restPosition_.y});
}

}  // namespace vb
