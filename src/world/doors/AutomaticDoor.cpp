/*
 * Turns three save flags into the door's animation, its notice and its leave to pass. The panel
 * flag counts in both tests, the blue card only in Condition, and openAutomaticDoor only in
 * IsOpen.
 */
#include "world/doors/AutomaticDoor.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(AutomaticDoor);

namespace {
constexpr const char* kOpenParameter = "automaticDoorOpen";
}  // namespace

// A door opened earlier counts as shut again if the panel flag is down.
bool AutomaticDoor::IsOpen(const SaveData& save) {
    return save.openAutomaticDoor && save.repairedPowerPanel;
}

void AutomaticDoor::ShowSavedState(const SaveData& save) {
    if (IsOpen(save)) _automaticDoorAnim->SetBool(kOpenParameter, true);
}

bool AutomaticDoor::Condition(const SaveData& save) const {
    return save.repairedPowerPanel && save.getBlueCard;
}

// Later passes return here, so sound and animation belong to the first opening. It saves at once
// because this door's SaveNextScene writes nothing, and the next save comes only after the wait.
void AutomaticDoor::BeforeSave(SaveData& save) {
    if (save.openAutomaticDoor) return;
    PlayEffect(_audioDoorOpen, Fx::AutomaticDoorOpens);
    _automaticDoorAnim->SetBool(kOpenParameter, true);
    save.openAutomaticDoor = true;
    SaveSystem::Save();
}

// An open door hides the notice whoever stands by; a shut one shows it only to the player.
void AutomaticDoor::OnTriggerStay(Collider2D& other) {
    if (IsOpen(SaveSystem::LocalData())) {
        closedText->SetActive(false);
    } else if (other.gameObject().CompareTag("Player")) {
        closedText->SetActive(true);
    }
}

// The stay handler no longer runs for a player who has left, so the notice is taken down here.
void AutomaticDoor::OnTriggerExit(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) closedText->SetActive(false);
}

}  // namespace vb
