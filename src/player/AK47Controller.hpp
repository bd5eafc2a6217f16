#pragma once
// The AK47: fires AK47 rounds, its shot sound on the level's looping gun source.
#include "player/PlayerWeapon.hpp"

namespace vb {

class AK47Controller final : public PlayerWeapon {
  public:
    AK47Controller() : PlayerWeapon(Fx::AK47Shot, kGoldenBulletRate) {}

    static constexpr float kGoldenBulletRate = 0.14f;

    Ref<AudioSource> _audioShootAK;

  protected:
    Ref<AudioSource>& ShotSource() override { return _audioShootAK; }
};

}  // namespace vb
