#pragma once
// The Boito shotgun: its shot sound source is set in the scene, and it
// reloads faster than the rest: it sets the HUD's reload time when it starts.
#include "player/PlayerWeapon.hpp"

namespace vb {

class BoitoController final : public PlayerWeapon {
  public:
    BoitoController() : PlayerWeapon(Fx::BoitoShot, kGoldenBulletRate) {}

    static constexpr float kGoldenBulletRate = 0.4f;
    static constexpr float kReloadTime = 0.5f;

    Ref<AudioSource> _audioShootBoito;

    void Describe(Fields& f) override;

  protected:
    Ref<AudioSource>& ShotSource() override { return _audioShootBoito; }
    void FindShotSource() override {}
    void OnWeaponStart() override;
};

}  // namespace vb
