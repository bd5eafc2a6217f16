#pragma once
// Demo: the panel of the demo scene. Its button shakes the camera and sends
// a shock wave out of the player, its slider and list report their values,
// its switch turns the post-processing on and off, and a timer image
// sweeps round.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/PostProcessing.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/VirtualCamera.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

class DemoPanel : public Component {
  public:
    Ref<Text> _status;
    Ref<VirtualCamera> _camera;
    Ref<SpriteRenderer> _shockWave;
    Ref<Image> _cooldown;
    Ref<PostProcessing> _post;
    Ref<Joystick> _moveJoystick;
    Ref<AudioSource> _clickSound;  // the button's sound; the slider sets its volume
    float shakeIntensity = 3.0f;
    float shakeTime = 0.3f;
    float shockWaveTime = 0.75f;
    int clicks = 0;
    float volume = 0.5f;
    int language = 0;

    void Describe(Fields& f) override {
        f("_status", _status)("_camera", _camera)("_shockWave", _shockWave)("_cooldown", _cooldown)(
            "_post", _post)("_moveJoystick", _moveJoystick)("_clickSound", _clickSound)(
            "shakeIntensity", shakeIntensity)("shakeTime", shakeTime)(
            "shockWaveTime", shockWaveTime)("clicks", clicks)("volume", volume)("language",
                                                                                language);
        f.Operation("ButtonClick", &DemoPanel::ButtonClick);
        f.Operation("SliderChanged", &DemoPanel::SliderChanged);
        f.Operation("SetPostProcessing", &DemoPanel::SetPostProcessing);
        f.Operation("LanguageChanged", &DemoPanel::LanguageChanged);
    }

    void ButtonClick();
    void SliderChanged(float value);
    void SetPostProcessing(bool on);
    void LanguageChanged(int index);
    void OnFrame() override;

  private:
    Sequence ShockWave();
    void ShowStatus();
    float shakeLeft_ = 0.0f;
    SequenceHandle wave_;
};

}  // namespace vb
