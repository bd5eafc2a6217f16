#pragma once
// What the menu's settings panel and a level's share: the two volume
// sliders, each with a speaker symbol and a crossed-out one for silence, and
// the saving of both volumes.
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/Slider.hpp"

namespace vb::SoundSettings {

// Shows the speaker while the slider gives any sound, the crossed-out one at 0.
void ShowMuteSymbol(const Ref<Slider>& slider, const Ref<GameObject>& symbol,
                    const Ref<GameObject>& xSymbol);
// Writes the sliders' volumes into the save and saves.
void SaveVolumes(const Ref<Slider>& music, const Ref<Slider>& fx);

}  // namespace vb::SoundSettings
