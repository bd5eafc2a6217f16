#pragma once
// The Famas: fires Famas rounds, its shot sound on the level's looping gun source.
#include "player/PlayerWeapon.hpp"

namespace vb {

class FamasController final : public PlayerWeapon {
  public:
    FamasController() : PlayerWeapon(kShotEffect, kGoldenBulletRate) {}

    static constexpr int kShotEffect = 18;
    static constexpr float kGoldenBulletRate = 0.11f;

    Ref<AudioSource> _audioShootFamas;

  protected:
    Ref<AudioSource>& ShotSource() override { return _audioShootFamas; }
};

}  // namespace vb
