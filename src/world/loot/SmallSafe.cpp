/*
 * Checks the saved puzzle flag every frame, so solving it needs no signal to this safe.
 */
#include "world/loot/SmallSafe.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(SmallSafe);

void SmallSafe::OnFrame() {
    if (SaveSystem::LocalData().completePuzzle) _smallSafeAnimator->SetBool("isOpenSafe", true);
}

}  // namespace vb
