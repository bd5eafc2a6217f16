#pragma once
// A drinking fountain: while the player stands at it, the use button (mobile)
// or the "E" balloon (PC) shows; using it bubbles and gurgles. Nothing more.
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "session/InteractionArea.hpp"

namespace vb {

class DrinkingFountainController final : public InteractionArea {
  public:
    Ref<GameObject> InteractButton;
    Ref<Animator> _drinkingFountainAnim;
    Ref<AudioSource> _audioSourceBubble;


    void Describe(Fields& f) override;

  protected:
    Ref<GameObject>& UseButton() override { return InteractButton; }
    void Created() override;
    void Act() override;
};

}  // namespace vb
