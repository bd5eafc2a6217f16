#pragma once
// The Famas: fires Famas rounds, its shot sound on the level's looping gun source.
#include "player/PlayerWeapon.hpp"

namespace vb {

class FamasController final : public PlayerWeapon {
  public:
    FamasController() : PlayerWeapon(Fx::FamasShot, kGoldenBulletRate) {}

    static constexpr float kGoldenBulletRate = 0.11f;

    Ref<AudioSource> _audioShootFamas;

  protected:
    Ref<AudioSource>& ShotSource() override { return _audioShootFamas; }
};

}  // namespace vb
