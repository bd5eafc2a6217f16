/*
 * Starts the kick's wind-up clip, then reports Running only while the kick controller is stepping.
 */
#include "boss/Boss01_Kick.hpp"

#include "boss/KickController.hpp"

namespace vb {

VB_BEHAVIOUR_TASK(Boss01_Kick);

void Boss01_Kick::OnStart() {
    _bossAnim->Play("Kick_Preparation");
}

TaskStatus Boss01_Kick::OnUpdate() {
    return _kickController->Stepping() ? TaskStatus::Running : TaskStatus::Success;
}

}  // namespace vb
