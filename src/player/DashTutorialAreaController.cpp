/*
 * Enter and exit share ShowHint, whose tag test keeps other colliders crossing the zone from
 * showing the hint or hiding it while the player is still inside.
 */
#include "player/DashTutorialAreaController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/physics/Collider2D.hpp"

namespace vb {

VB_COMPONENT(DashTutorialAreaController);

void DashTutorialAreaController::OnTriggerEnter(Collider2D& other) {
    ShowHint(other, true);
}

void DashTutorialAreaController::OnTriggerExit(Collider2D& other) {
    ShowHint(other, false);
}

void DashTutorialAreaController::ShowHint(Collider2D& other, bool shown) {
    if (!other.gameObject().CompareTag("Player")) return;
    Show(dashTutorialHud, shown);
}

}  // namespace vb
