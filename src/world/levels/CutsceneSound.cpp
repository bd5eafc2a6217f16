/*
 * Turns an effect name into an entry of the shared effect list and plays it, or logs the name with
 * the object's path.
 */
#include "world/levels/CutsceneSound.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Log.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(CutsceneSound);

void CutsceneSound::PlayEffect(const std::string& effect) {
    const std::optional<Fx> fx = EffectNamed(effect);
    if (!fx) {
        Log::Error("CutsceneSound on \"" + gameObject().Path() + "\": no sound effect named \"" +
                   effect + "\"");
        return;
    }
    // The vb:: is needed because the member PlayEffect hides the free function of the same name.
    vb::PlayEffect(_audioSource ? _audioSource.Get() : GetComponent<AudioSource>(), *fx);
}

}  // namespace vb
