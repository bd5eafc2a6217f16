/*
 * Mirrors a sprite back and forth on a running timer and succeeds once that timer reaches
 * `seconds`.
 */
#include "demo/DemoLookAround.hpp"

#include <cmath>

#include "platform/Time.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

VB_BEHAVIOUR_TASK(DemoLookAround);

void DemoLookAround::OnAwake() {
    sprite_ = GetComponent<SpriteRenderer>();
}

TaskStatus DemoLookAround::OnUpdate() {
    elapsed_ += Time::DeltaTime();
    // With glance 0.3, 0.2 s floors to 0 and flips; 0.4 s floors to 1 and does not. Zero would
    // divide by zero.
    if (sprite_ && glance > 0)
        sprite_->flipX = static_cast<int>(std::floor(elapsed_ / glance)) % 2 == 0;
    return elapsed_ >= seconds ? TaskStatus::Success : TaskStatus::Running;
}

}  // namespace vb
