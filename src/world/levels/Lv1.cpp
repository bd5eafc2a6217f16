/*
 * Derives the way-pointing object and the padlock's animation from two save flags on every frame,
 * so it keeps no state of its own.
 */
#include "world/levels/Lv1.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(Lv1);

void Lv1::OnFrame() {
    const SaveData& save = SaveSystem::LocalData();
    // Key held and door shut shows the object; opening the door hides it again.
    if (!objects.empty() && objects[0]) objects[0]->SetActive(save.getKey && !save.openLockedDoor);
    if (save.getKey && save.openLockedDoor && _padlockAnimator)
        _padlockAnimator->SetBool("OpenPadlock", true);
}

}  // namespace vb
