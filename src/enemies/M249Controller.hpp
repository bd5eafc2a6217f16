#pragma once
// The soldier's machine gun: aims and fires like the guard's pistol from a
// pool twice as deep, but keeps its place beside the body when mirrored.
#include "enemies/EnemyGun.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

class MilitaryController;

class M249Controller final : public EnemyGun {
  public:
    Ref<GameObject> military;
    Ref<MilitaryController> _militaryController;
    Ref<Animator> _militaryAnimator;
    Ref<AudioSource> _audioShootM249;

    M249Controller() : EnemyGun(kPoolSize, Fx::MachineGun, false) {}

    void ShootM249() { Shoot(); }
    void M249Rotation() { AimStep(); }

    void Describe(Fields& f) override;
    void OnStart() override { StartGun(); }
    void OnFrame() override { M249Rotation(); }

    static constexpr int kPoolSize = 10;

  protected:
    bool OwnerWanders() const override;
    const Animator* OwnerAnimator() const override { return _militaryAnimator.Get(); }
    Ref<AudioSource>& ShotSource() override { return _audioShootM249; }
};

}  // namespace vb
