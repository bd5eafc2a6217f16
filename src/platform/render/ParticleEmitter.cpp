/*
 * Emits, moves and draws short-lived coloured dots. Activation may start it through Play; after
 * each frame Simulate ages and moves the living particles, then emits new ones by rate and by
 * burst, and Draw turns what is left into small fans. Particles live in world space or in the
 * emitter's own space, and Emit and Draw must agree on which, because the positions are stored
 * without a mark.
 */
#include "platform/render/ParticleEmitter.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(ParticleEmitter);

void ParticleEmitter::Describe(Fields& f) {
    f("playOnAwake", playOnAwake)("looping", looping)("duration", duration)(
        "rateOverTime", rateOverTime)("burst", burst)("startLifetime", startLifetime)(
        "startSpeed", startSpeed)("startSize", startSize)("endSize", endSize)(
        "startColor", startColor)("endColor", endColor)("spread", spread)(
        "simulationSpeed", simulationSpeed)("worldSpace", worldSpace)(
        "useUnscaledTime", useUnscaledTime)("maxParticles", maxParticles)("isPlaying", isPlaying_);
    DescribeRenderer(f);
    f.Operation("Play", &ParticleEmitter::Play);
    f.Operation("Stop", &ParticleEmitter::Stop);
}

void ParticleEmitter::Play() {
    // Calling Play while it runs neither restarts the cycle nor fires another burst.
    if (isPlaying_) return;
    isPlaying_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(burst);
}

void ParticleEmitter::Stop() {
    // Only emission ends; living particles go on moving until their lifetime runs out.
    isPlaying_ = false;
}

void ParticleEmitter::Emit(int count) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Transform& t = transform();
    // Particles beyond maxParticles are dropped, not saved up for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float angle = unit(random_) * spread;
        Particle p;
        // Draw divides by the lifetime, so it must not be 0.
        p.lifetime = std::max(startLifetime, 1e-3f);
        // The factor runs from 0.5 to 1, so startSpeed is the highest speed, and the angle lies
        // within spread on either side of the local x axis.
        const Vec2 local = Vec2{1, 0}.Rotated(angle) * startSpeed * (0.75f + 0.25f * unit(random_));
        if (worldSpace) {
            p.position = t.Position();
            p.velocity = t.TransformDirection(local);
        } else {
            p.velocity = local;
        }
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.position += p.velocity * seconds;
    }
    // Runs before emission, so the dead make room under maxParticles and new particles are not
    // moved until the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!isPlaying_) return;
    cycleTime_ += seconds;
    emitDebt_ += rateOverTime * seconds;
    // Fractions carry over between frames: at a rate of 10 and steps of 0.016 s the debt grows by
    // 0.16, and the seventh step reaches 1.12, emits one and keeps 0.12.
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    if (cycleTime_ >= duration) {
        if (!looping) {
            isPlaying_ = false;
        } else {
            // Removes all full cycles at once: duration 2 and time 5 leave 1. A long step thus
            // fires one burst, however many cycles it covered. The minimum avoids dividing by a
            // duration of 0.
            cycleTime_ -=
                std::max(duration, 1e-3f) * std::floor(cycleTime_ / std::max(duration, 1e-3f));
            Emit(burst);
        }
    }
}

void ParticleEmitter::OnActivated() {
    if (playOnAwake) Play();
}

void ParticleEmitter::OnDeactivated() {
    isPlaying_ = false;
    // Unlike Stop, this also removes the living particles, so none reappear on reactivation.
    particles_.clear();
}

void ParticleEmitter::OnAfterFrame() {
    const float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Simulate(dt * simulationSpeed);
}

void ParticleEmitter::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    const Affine2D toScreen =
        worldSpace
            ? ctx.worldToScreen
            : ctx.worldToScreen * Affine2D::TRS(transform().Position(), transform().Rotation(),
                                                transform().LossyScale());
    // Dot sizes follow the camera's scale only; the emitter's own scale spreads local positions
    // but does not enlarge the dots.
    const float k = ctx.worldToScreen.ScaleY();
    const Material* m = SharedMaterial().get();
    const Color tint = m ? m->color : Color::White();
    const bool additive = m && m->shader == "additive";
    if (additive) ctx.painter.SetBlend(BlendMode::Additive);
    std::array<Vec2, 8> dot;
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        // Sizes are diameters, hence the half. The 0.75 pixel minimum keeps distant dots from
        // vanishing.
        const float r = std::max(Mathf::Lerp(startSize, endSize, t) * k * 0.5f, 0.75f);
        const Vec2 c = toScreen.Apply(p.position);
        for (std::size_t i = 0; i < dot.size(); ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(dot.size());
            dot[i] = c + Vec2{std::cos(a), std::sin(a)} * r;
        }
        ctx.painter.Fan(dot, c, Tint(Color::Lerp(startColor, endColor, t), tint));
    }
    if (additive) ctx.painter.SetBlend(BlendMode::Alpha);
}

}  // namespace vb
