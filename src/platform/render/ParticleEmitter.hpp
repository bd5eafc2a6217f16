#pragma once
// A particle emitter drawn as simple dots: while playing it sends out
// `rateOverTime` particles a second (and `burst` at the start of each
// cycle) along its object's +x within `spread` degrees either way. Each
// lives `startLifetime` seconds, shrinking from startSize to endSize and
// fading from startColor to endColor. Time runs at the game clock times
// `simulationSpeed`, so particles freeze while the game is paused.
// Stop() ends the emission at once; the particles out there fade on.
#include <random>
#include <vector>

#include "platform/render/Renderer.hpp"

namespace vb {

class ParticleEmitter : public Renderer {
  public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 1.0f;
    float rateOverTime = 20.0f;
    int burst = 0;
    float startLifetime = 0.6f;
    float startSpeed = 2.0f;
    float startSize = 0.12f;
    float endSize = 0.04f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float spread = 25.0f;
    float simulationSpeed = 1.0f;
    bool worldSpace = true;
    bool useUnscaledTime = false;
    int maxParticles = 300;

    void Describe(Fields& f) override;

    void Play();
    void Stop();
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return isPlaying_; }
    // Particles are still out there (playing or not).
    bool IsAlive() const { return isPlaying_ || !particles_.empty(); }

    struct Particle {
        Vec2 position;  // world, or local to the emitter without worldSpace
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

    // Moves the particles on by `seconds` of the emitter's own time.
    void Simulate(float seconds);

    void OnActivated() override;
    void OnDeactivated() override;
    void OnAfterFrame() override;
    void Draw(RenderContext& ctx) override;

  private:
    bool isPlaying_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::vector<Particle> particles_;
    std::minstd_rand random_{20240611u};
};

}  // namespace vb
