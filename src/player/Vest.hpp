#pragma once
// The vest power-up: the player touching it gets 8 life points, a full
// player plus two armour points, whatever the life was.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHUD.hpp"

namespace vb {

class Vest : public Component {
  public:
    Ref<PlayerController> _playerController;
    Ref<PlayerHUD> _playerHud;
    Ref<AudioSource> _audioSourceVest;

    static constexpr int kVestLife = 8;

    void OnStart() override;
    void OnTriggerEnter(Collider2D& other) override;

  private:
    void RefillHearts();
};

}  // namespace vb
