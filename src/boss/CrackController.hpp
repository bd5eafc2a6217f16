#pragma once
// The crack a kick opens in the floor: a player standing in it is hurt once
// per kick, by the kick's damage. Its clip calls Cracking() for the sound.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

class KickController;
class PlayerController;

class CrackController final : public Component {
  public:
    Ref<KickController> _kickController;
    Ref<AudioSource> _crackSound;
    Ref<PlayerController> _playerController;
    bool alreadyHit = false;

    void SetAlreadyHit(bool value) { alreadyHit = value; }

    // Called by the crack's clip.
    void Cracking();

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnTriggerStay(Collider2D& other) override;
};

}  // namespace vb
