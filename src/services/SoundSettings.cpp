/*
 * Switches the speaker symbols to match a volume slider and copies slider values into the save.
 */
#include "services/SoundSettings.hpp"

#include "services/SaveSystem.hpp"

namespace vb::SoundSettings {

void ShowMuteSymbol(const Ref<Slider>& slider, const Ref<GameObject>& symbol,
                    const Ref<GameObject>& xSymbol) {
    // Without a slider both symbols stay as they were.
    if (!slider) return;
    const bool muted = slider->Value() <= 0.0f;
    Show(symbol, !muted);
    Show(xSymbol, muted);
}

void SaveVolumes(const Ref<Slider>& music, const Ref<Slider>& fx) {
    SaveData& save = SaveSystem::LocalData();
    // A missing slider keeps the volume already in the save; the save is written either way.
    if (music) save.musicVolume = music->Value();
    if (fx) save.sfxVolume = fx->Value();
    SaveSystem::Save();
}

}  // namespace vb::SoundSettings
