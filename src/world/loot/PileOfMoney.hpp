#pragma once
// A pile of notes on a counting table: the first thing to walk (or fly) into
// it scatters it, once a visit; it rustles only when that was the player.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

class PileOfMoney final : public Component {
  public:
    Ref<Animator> _pileOfMoneyAnim;
    Ref<Animator> _spreadingAnim;
    bool audioControllerState = false;  // true once the pile has scattered
    Ref<AudioSource> _audioPileMoney;

    void Describe(Fields& f) override {
        f("_pileOfMoneyAnim", _pileOfMoneyAnim)("_spreadingAnim", _spreadingAnim)(
            "audioControllerState", audioControllerState)("_audioPileMoney", _audioPileMoney);
    }
    void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace vb
