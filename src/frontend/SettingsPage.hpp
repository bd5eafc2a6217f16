#pragma once
// What the pages of the settings panels share (the controls, the
// accessibility settings): each opens over its panel (its object starts
// hidden) and closes again, and its buttons act at once, with the menu's
// click.
#include "platform/Component.hpp"
#include "platform/audio/AudioSource.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

class SettingsPage : public Component {
  public:
    // The click's source; the scene's interface sound source ("AudioSource") without one.
    Ref<AudioSource> _audioSourceButton;

  protected:
    void Click(Fx effect = Fx::Click);
    void Open();
    void Close();
};

}  // namespace vb
