#pragma once
// A drinking fountain: while the player stands at it, the use button (mobile)
// or the "E" balloon (PC) shows; using it bubbles and gurgles. Nothing more.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

class DrinkingFountainController : public Component {
  public:
    Ref<GameObject> InteractButton;
    Ref<GameObject> interactionBalloonE;
    Ref<Animator> _drinkingFountainAnim;
    Ref<AudioSource> _audioSourceBubble;
    bool enteredTrigger = false;
    bool isPC = true;


    // The use button's operation; the E key on PC.
    void Interaction();

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnAfterFrame() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

  private:
    void PlayerAtFountain(bool at);
};

}  // namespace vb
