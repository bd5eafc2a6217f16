/*
 * Looks effects up by name and passes play and stop requests to the GameManager's AudioManager,
 * doing nothing when the source, the manager or its audio is null.
 */
#include "services/SoundEffects.hpp"

#include "services/GameManager.hpp"

namespace vb {

std::optional<Fx> EffectNamed(std::string_view name) {
    // The match is exact, case included: "Alarm" gives Fx::Alarm, "alarm" gives none.
    for (const SoundEffect& row : kSoundEffects)
        if (row.name == name) return row.fx;
    return std::nullopt;
}

namespace {
AudioManager* Audio() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->AudioManager() : nullptr;
}
}  // namespace

void PlayEffect(AudioSource* source, Fx fx) {
    if (AudioManager* audio = Audio(); source && audio) audio->PlaySoundEffects(*source, fx);
}

void StopEffect(AudioSource* source, Fx fx) {
    if (AudioManager* audio = Audio(); source && audio) audio->StopSoundEffects(*source, fx);
}

}  // namespace vb
