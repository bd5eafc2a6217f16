#pragma once
// The blue card the bomb thrower of the money vault leaves behind; with the
// power panel repaired it opens the sliding door.
#include "world/loot/StoryPickup.hpp"

namespace vb {

class BlueCard1 final : public StoryPickup {
  public:
    Ref<GameObject> blueCardPrefab;

    void Describe(Fields& f) override {
        f("blueCardPrefab", blueCardPrefab)("_audioSourceButton", _audioSourceButton);
    }

  protected:
    Item TheItem() const override { return {&SaveData::getBlueCard, Fx::BlueCardPickedUp, false, "blueCard"}; }
    const Ref<GameObject>& ItemObject() const override { return blueCardPrefab; }
};

}  // namespace vb
