#pragma once
// A checkpoint: walking through it makes its own position the player's
// spawn, saved at once, so that a restart or a death brings the player back
// here. It has no state; every pass saves again.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

class CheckpointController : public Component {
  public:
    // The checkpoint-reached display; every checkpoint of a level shares one.
    Ref<GameObject> checkpointHudAnim;
    Ref<AudioSource> _audioSourceCheckpoint;

    void Describe(Fields& f) override {
        f("checkpointHudAnim", checkpointHudAnim)("_audioSourceCheckpoint", _audioSourceCheckpoint);
    }
    void OnStart() override;
    void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace vb
