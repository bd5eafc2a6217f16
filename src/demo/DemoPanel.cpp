/*
 * Turns UI events into effects on the linked camera, sound, material and post-processing, and
 * writes the resulting state into one status text. Handlers act at once, while OnFrame runs down
 * the shake timer and a sequence spreads the shock wave over many frames. Linked objects are
 * optional and checked before use.
 */
#include "demo/DemoPanel.hpp"

#include <cstdio>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(DemoPanel);

void DemoPanel::ButtonClick() {
    ++clicks;
    if (_clickSound) _clickSound->Play();
    if (_camera) _camera->noiseAmplitude = shakeIntensity;
    shakeLeft_ = shakeTime;
    // Ends a wave still in flight, so two sequences do not write the same material property by
    // turns.
    StopSequence(wave_);
    wave_ = StartSequence(ShockWave());
    ShowStatus();
}

void DemoPanel::SliderChanged(float value) {
    volume = value;
    if (_clickSound) _clickSound->volume = value;
    ShowStatus();
}

void DemoPanel::SetPostProcessing(bool on) {
    if (_post) _post->renderPostProcessing = on;
}

void DemoPanel::LanguageChanged(int index) {
    language = index;
    ShowStatus();
}

Sequence DemoPanel::ShockWave() {
    if (!_shockWave) co_return;
    const MaterialRef m = _shockWave->GetMaterial();
    float elapsed = 0.0f;
    m->SetFloat("_WaveDistanceFromCenter", -0.1f);
    while (elapsed < shockWaveTime) {
        elapsed += Time::DeltaTime();
        // Halfway, 0.375 of 0.75 s gives -0.1 + 0.55 = 0.45; the clamp ends the wave at 1.0 even
        // if the last frame overshoots.
        m->SetFloat("_WaveDistanceFromCenter",
                    -0.1f + 1.1f * Mathf::Clamp01(elapsed / shockWaveTime));
        co_await Wait::NextFrame();
    }
}

void DemoPanel::ShowStatus() {
    if (!_status) return;
    char line[160];
    const Vec2 stick = _moveJoystick ? _moveJoystick->Direction() : Vec2{};
    std::snprintf(line, sizeof line, "Clicks: %d   Volume: %.2f\nLanguage: %d   Stick: %+.1f %+.1f",
                  clicks, static_cast<double>(volume), language, static_cast<double>(stick.x),
                  static_cast<double>(stick.y));
    _status->SetText(line);
}

void DemoPanel::OnFrame() {
    const float dt = Time::DeltaTime();
    if (shakeLeft_ > 0.0f) {
        shakeLeft_ -= dt;
        if (shakeLeft_ <= 0.0f && _camera) _camera->noiseAmplitude = 0.0f;
    }
    if (_cooldown) {
        // A full image empties in two seconds, then jumps back to full.
        _cooldown->fillAmount -= dt / 2.0f;
        if (_cooldown->fillAmount <= 0.0f) _cooldown->fillAmount = 1.0f;
    }
    // The stick moves without raising an event here, so the text is refreshed every frame.
    ShowStatus();
}

}  // namespace vb
