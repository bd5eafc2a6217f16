/*
 * Follows one finger by its id across frames, from a touch that begins near the object until that
 * same touch ends.
 */
#include "demo/FingerDrag.hpp"

#include "platform/Camera.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/UISystem.hpp"

namespace vb {

VB_COMPONENT(FingerDrag);

void FingerDrag::OnFrame() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        const Vec2 world = camera->ScreenToWorldPoint(t.position);
        if (!finger_ && t.phase == TouchPhase::Began &&
            Vec2::Distance(world, transform().Position()) <= grabRadius &&
            !Engine::Current().GetSystem<UISystem>().Raycast(t.position)) {
            finger_ = t.fingerId;
            // Added back on each move, so the object does not jump to centre itself under the
            // finger.
            offset_ = transform().Position() - world;
            ++drags;
        }
        // An empty `finger_` equals no id, so this also skips touches while nothing is held.
        if (finger_ != t.fingerId) continue;
        transform().SetPosition(world + offset_);
        if (t.phase == TouchPhase::Ended) finger_.reset();
    }
}

}  // namespace vb
