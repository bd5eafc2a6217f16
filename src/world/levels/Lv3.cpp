/*
 * Switches the lasers from the save on each frame, once the next floor has been reached.
 */
#include "world/levels/Lv3.hpp"

#include <algorithm>

#include "platform/ComponentRegistry.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(Lv3);

void Lv3::OnFrame() {
    const SaveData& save = SaveSystem::LocalData();
    // Lv4::OnCreate sets passedLv3.
    if (!save.passedLv3) return;
    // A list of two switches two; a fourth element is left alone.
    for (std::size_t i = 0; i < std::min<std::size_t>(lasers.size(), 3); ++i)
        if (lasers[i]) lasers[i]->SetActive(save.repairedPowerPanel);
}

}  // namespace vb
