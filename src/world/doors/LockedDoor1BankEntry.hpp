#pragma once
// The padlocked door of the bank entry: opens with the key. Opening it
// springs the padlock and marks the door open in the same save as the next
// scene; the floor's level script keeps the padlock open on later visits.
#include "platform/animation/Animator.hpp"
#include "world/doors/LevelDoor.hpp"

namespace vb {

class LockedDoor1BankEntry final : public LevelDoor {
  public:
    Ref<Animator> _padlockAnimator;

  protected:
    void DescribeDoor(Fields& f) override { f("_padlockAnimator", _padlockAnimator); }
    bool Condition(const SaveData& save) const override;
    void BeforeSave(SaveData& save) override;
};

}  // namespace vb
