/*
 * Passes the plate's button, key and clock stop on to the linked level, which holds the panel's
 * state; with no level linked, button and key do nothing.
 */
#include "world/arenas/ArenasPlateController.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(ArenasPlateController);

void ArenasPlateController::Act() {
    if (Lv5* level = _lv5.Get()) level->ArenasPanelButton();
}

// E toggles the panel; closing it so is quiet.
void ArenasPlateController::KeyPressed() {
    Lv5* level = _lv5.Get();
    if (!level) return;
    if (level->OpenArenasPanel())
        level->CloseArenasPanel();
    else
        level->ArenasPanelButton();
}

// With no level linked this is a default ClockStop.
InteractionArea::ClockStop ArenasPlateController::OwnClockStop() const {
    if (const Lv5* level = _lv5.Get()) return level->ArenasPanelStop();
    return {};
}

}  // namespace vb
