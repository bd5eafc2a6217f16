/*
 * Moves the object straight at the target, one frame's step at a time, until the rest fits in a
 * step.
 */
#include "demo/DemoWalkTo.hpp"

#include "platform/Time.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

VB_BEHAVIOUR_TASK(DemoWalkTo);

void DemoWalkTo::OnAwake() {
    sprite_ = GetComponent<SpriteRenderer>();
}

TaskStatus DemoWalkTo::OnUpdate() {
    Transform& tr = gameObject().transform();
    const Vec2 to = target - tr.Position();
    const float step = speed * Time::DeltaTime();
    // Landing exactly avoids overshooting: at speed 2 and a 0.02 s frame, anything within 0.04
    // snaps.
    if (to.Length() <= step) {
        tr.SetPosition(target);
        return TaskStatus::Success;
    }
    // A nearly vertical walk keeps the last facing.
    if (sprite_ && std::fabs(to.x) > 1e-3f) sprite_->flipX = to.x < 0;
    tr.Translate(to.Normalized() * step);
    return TaskStatus::Running;
}

}  // namespace vb
