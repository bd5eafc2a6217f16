/*
 * Asks the movement controller for one jump, runs until its Land() clears the move flag, and then
 * makes the boss vulnerable again.
 */
#include "boss/Boss01_Movement.hpp"

#include "boss/Boss01_Controller.hpp"
#include "boss/Boss01_MovementController.hpp"

namespace vb {

VB_BEHAVIOUR_TASK(Boss01_Movement);

void Boss01_Movement::OnStart() {
    WearBossMaterial();
    _boss01MoveController->SetMove(true);
}

TaskStatus Boss01_Movement::OnUpdate() {
    if (_boss01MoveController->Move()) return TaskStatus::Running;
    _boss01Controller->SetIsVulnerable(true);
    return TaskStatus::Success;
}

}  // namespace vb
