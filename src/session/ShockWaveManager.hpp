#pragma once
// Drives the distortion ring drawn over the screen after an explosion: the
// shader float "_WaveDistanceFromCenter" of the sprite's own material grows
// from `startWavePosition` to 1 over `shockWaveTime`, and stays there until
// the exploding object resets it.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

class ShockWaveManager : public Component {
  public:
    float shockWaveTime = 0.75f;
    Ref<SpriteRenderer> shockWaveRend;
    float startWavePosition = -0.1f;
    // The sprite's own copy, so that other users of the shared material stay still.
    MaterialRef _material;

    // Id of the shader float the ring is drawn at.
    static inline const int _waveDistanceFromCenter =
        Shader::PropertyToID("_WaveDistanceFromCenter");

    // Both start a wave afresh, stopping one that runs.
    void ActivateShockWave();
    void CallShockWave();
    // Stops a running wave and puts the ring back at rest.
    void ResetShockWave();

    bool WaveRunning() const { return shockWaveCoroutine_.Running(); }

    void Describe(Fields& f) override;
    void OnCreate() override;

  private:
    Sequence ShockWaveAction(float start, float end);
    void SetWave(float value);

    SequenceHandle shockWaveCoroutine_;
};

}  // namespace vb
