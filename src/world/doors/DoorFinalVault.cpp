/*
 * Gates the door on two save flags; with either down, touching it does nothing.
 */
#include "world/doors/DoorFinalVault.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/SaveData.hpp"

namespace vb {

VB_COMPONENT(DoorFinalVault);

bool DoorFinalVault::Condition(const SaveData& save) const {
    return save.arenasCompleted && save.cutFinalVaultPassed;
}

}  // namespace vb
