#pragma once
// The MCX: fires MCX rounds, its shot sound on the level's looping gun source.
#include "player/PlayerWeapon.hpp"

namespace vb {

class MCXController final : public PlayerWeapon {
  public:
    MCXController() : PlayerWeapon(Fx::MCXShot, kGoldenBulletRate) {}

    static constexpr float kGoldenBulletRate = 0.12f;

    Ref<AudioSource> _audioShootMCX;

  protected:
    Ref<AudioSource>& ShotSource() override { return _audioShootMCX; }
};

}  // namespace vb
