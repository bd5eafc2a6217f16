#pragma once
// The golden bullet power-up: the player touching it makes every weapon
// present fire at its golden-bullet rate and lights the HUD's golden mark,
// for the rest of the level. Nothing is saved.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "player/AK47Controller.hpp"
#include "player/BoitoController.hpp"
#include "player/FamasController.hpp"
#include "player/MCXController.hpp"
#include "session/GameController.hpp"

namespace vb {

class GoldenBullet : public Component {
  public:
    // Found by type; the weapons the player does not carry stay empty.
    Ref<AK47Controller> _ak47;
    Ref<FamasController> _famas;
    Ref<MCXController> _mcx;
    Ref<BoitoController> _boito;
    Ref<AudioSource> _audioSourceGoldenBullet;
    Ref<GameController> _gameController;

    void OnStart() override;
    void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace vb
