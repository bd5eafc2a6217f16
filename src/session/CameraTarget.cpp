/*
 * Moves this object at each physics step to the midpoint between player and mouse, limited around
 * the player. It keeps its last position while a cutscene runs or when the player or camera is
 * missing.
 */
#include "session/CameraTarget.hpp"

#include <algorithm>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "session/GameController.hpp"

namespace vb {

VB_COMPONENT(CameraTarget);

void CameraTarget::OnCreate() {
    if (const GameController* level = GameController::Instance())
        runningCutscene = level->RunningCutscene();
}

void CameraTarget::OnStart() {
    player = FindWithTag("Player");
    if (player) transform().SetPosition(player->transform().Position());
}

void CameraTarget::OnPhysicsStep() {
    // A cutscene that starts after the target was made holds it too.
    if (const GameController* level = GameController::Instance())
        runningCutscene = level->RunningCutscene();
    if (runningCutscene || !player || !mainCam) return;
    const Vec2 m = mainCam->ScreenToWorldPoint(Input::MousePosition());
    const Vec2 p = player->transform().Position();
    // With threshold 3 and the player at x 10, a mouse at 14 gives 12, while one at 30 gives 20,
    // cut to 13. The threshold must not be negative, or the clamp's bounds would cross.
    transform().SetPosition({std::clamp((m.x + p.x) / 2, p.x - threshold, p.x + threshold),
                             std::clamp((m.y + p.y) / 2, p.y - threshold, p.y + threshold)});
}

}  // namespace vb
