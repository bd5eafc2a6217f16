#pragma once
// A steam tube: walking into its trigger area sets it smoking, and while the
// player is within `smokeArea` of the tube the smoke slows the player (more
// when crouching). 12 seconds after the player has left the smoke it settles
// again, if the player is still outside by then; until the player walks into
// the trigger area once more, the smoke no longer slows.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/ParticleEmitter.hpp"

namespace vb {

class PlayerController;

class SmokeTube : public Component {
  public:
    Ref<ParticleEmitter> smoke;
    float smokeArea = 2.5f;  // radius of the smoke around `tube`, world units
    Ref<GameObject> tube;
    Ref<Animator> tubeAnimator;       // may be unset
    Ref<ParticleEmitter> tubeModule;  // the smoke's own settings
    bool walkeOnTube = false;
    float distancePlayer = 0.0f;
    Ref<GameObject> playerPosition;
    Ref<PlayerController> _playerController;
    bool smokePlayed = false;
    bool isMobile = false;
    Ref<AudioSource> _smoke;
    bool soundPlayed = false;

    static constexpr float kSmokeSpeed = 3.0f;
    static constexpr float kSmokeCrouchSpeed = 2.0f;
    static constexpr float kSettleSeconds = 12.0f;

    void TurnVelocity();
    void OnTube();

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider2D& other) override;

  private:
    Sequence StopTimer(float seconds);
};

}  // namespace vb
