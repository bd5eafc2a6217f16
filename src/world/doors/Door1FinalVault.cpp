/*
 * Diverts the door to the final cutscene when both story flags are up.
 */
#include "world/doors/Door1FinalVault.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/SaveData.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

VB_COMPONENT(Door1FinalVault);

bool Door1FinalVault::LeaveAtOnce(SaveData& save) {
    if (!save.boss01Dead || !save.alarmTriggered) return false;
    // LevelDoor::LoadScene still ends the floor's visit, and a running replay leaves there
    // instead.
    LoadScene(std::string(SceneCatalogue::kCutsceneFinal));
    return true;
}

}  // namespace vb
