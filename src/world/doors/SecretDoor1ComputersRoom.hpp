#pragma once
// The hidden passage of the computers room: walking into it moves the player
// elsewhere on the same floor and makes that place the spawn. The progress
// code stays as it is.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

class SecretDoor1ComputersRoom final : public Component {
  public:
    float nextPositionX = 0.0f;
    float nextPositionY = 0.0f;
    Ref<GameObject> _player;
    Ref<AudioSource> _audioSourceDoor;

    void Describe(Fields& f) override {
        f("nextPositionX", nextPositionX)("nextPositionY", nextPositionY)("_player", _player)(
            "_audioSourceDoor", _audioSourceDoor);
    }
    void OnStart() override;
    void OnContact(const Collision2D& collision) override;
};

}  // namespace vb
