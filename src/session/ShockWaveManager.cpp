/*
 * Animates one shader float with a sequence that moves it a step per frame. Starting or resetting
 * a wave first stops the running one, so two sequences do not write the value in turn. Without a
 * material the sequence still runs its time but draws nothing.
 */
#include "session/ShockWaveManager.hpp"

#include <algorithm>

#include "platform/ComponentRegistry.hpp"
#include "platform/Time.hpp"

namespace vb {

VB_COMPONENT(ShockWaveManager);

void ShockWaveManager::Describe(Fields& f) {
    f("shockWaveTime", shockWaveTime)("shockWaveRend", shockWaveRend)("startWavePosition",
                                                                      startWavePosition);
    f.Operation("ActivateShockWave", &ShockWaveManager::ActivateShockWave)
        .Operation("CallShockWave", &ShockWaveManager::CallShockWave)
        .Operation("ResetShockWave", &ShockWaveManager::ResetShockWave);
}

void ShockWaveManager::OnCreate() {
    if (SpriteRenderer* rend = shockWaveRend.Get()) _material = rend->GetMaterial();
}

void ShockWaveManager::ActivateShockWave() {
    StopSequence(shockWaveCoroutine_);
    shockWaveCoroutine_ = StartSequence(ShockWaveAction(startWavePosition, 1.0f));
}

void ShockWaveManager::CallShockWave() {
    ActivateShockWave();
}

void ShockWaveManager::ResetShockWave() {
    // Stopped before the write, or the old wave's next step would overwrite the rest position.
    StopSequence(shockWaveCoroutine_);
    SetWave(startWavePosition);
}

Sequence ShockWaveManager::ShockWaveAction(float start, float end) {
    SetWave(start);
    float elapsed = 0.0f;
    // Time is added before the write: with 0.75 seconds and frames of 0.5, t is 0.67, then 1.33
    // clamped to 1, so the ring does not overshoot. A duration of 0 skips the loop and leaves the
    // ring at its start.
    while (elapsed < shockWaveTime) {
        elapsed += Time::DeltaTime();
        const float t = std::clamp(elapsed / shockWaveTime, 0.0f, 1.0f);
        SetWave(start + (end - start) * t);
        co_await Wait::NextFrame();
    }
}

void ShockWaveManager::SetWave(float value) {
    if (_material) _material->SetFloat(_waveDistanceFromCenter, value);
}

}  // namespace vb
