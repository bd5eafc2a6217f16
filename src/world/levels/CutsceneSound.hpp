#pragma once
// A cutscene's sound source: its timeline calls PlayEffect with an effect's
// name ("argument": "Alarm", services/SoundEffects.hpp), so the cutscene's
// sounds come from the shared effect list at the player's effect volume, like
// every other sound of the game.
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

class CutsceneSound final : public Component {
  public:
    Ref<AudioSource> _audioSource;  // the object's own when unset

    void Describe(Fields& f) override {
        f("_audioSource", _audioSource);
        f.Operation("PlayEffect", &CutsceneSound::PlayEffect);
    }
    // An unknown name plays nothing and says so in the log.
    void PlayEffect(const std::string& effect);
};

}  // namespace vb
