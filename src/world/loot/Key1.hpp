#pragma once
// The key behind the computers room's picture, which opens the padlocked door.
#include "world/loot/StoryPickup.hpp"

namespace vb {

class Key1 final : public StoryPickup {
  public:
    Ref<GameObject> key1;

    void Describe(Fields& f) override { f("key1", key1)("_audioSourceButton", _audioSourceButton); }

  protected:
    Item TheItem() const override { return {&SaveData::getKey, Fx::KeyPickedUp, true, "key"}; }
    const Ref<GameObject>& ItemObject() const override { return key1; }
};

}  // namespace vb
