/*
 * Lets the player through on the key flag alone and records the opening.
 */
#include "world/doors/LockedDoor1BankEntry.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/SaveData.hpp"

namespace vb {

VB_COMPONENT(LockedDoor1BankEntry);

bool LockedDoor1BankEntry::Condition(const SaveData& save) const {
    return save.getKey;
}

void LockedDoor1BankEntry::BeforeSave(SaveData& save) {
    _padlockAnimator->SetBool("OpenPadlock", true);
    // Not saved here: LevelDoor's SaveNextScene runs next and saves this flag too.
    save.openLockedDoor = true;
}

}  // namespace vb
