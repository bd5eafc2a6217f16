#pragma once
// The security guard's pistol: aims at the player while the guard chases,
// fires one pooled round whenever the guard asks (the guard keeps the rate),
// and is carried level while the guard wanders.
#include "enemies/EnemyGun.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

class SecurityController;

class GlockController final : public EnemyGun {
  public:
    Ref<GameObject> security;
    Ref<Animator> _securityAnimator;
    Ref<SecurityController> _securityController;
    Ref<AudioSource> _audioShootGlock;

    GlockController() : EnemyGun(kPoolSize, Fx::PistolShot, true) {}

    void ShootGlock() { Shoot(); }
    void GlockRotation() { AimStep(); }

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override { GlockRotation(); }

    static constexpr int kPoolSize = 5;

  protected:
    bool OwnerWanders() const override;
    const Animator* OwnerAnimator() const override { return _securityAnimator.Get(); }
    Ref<AudioSource>& ShotSource() override { return _audioShootGlock; }
};

}  // namespace vb
