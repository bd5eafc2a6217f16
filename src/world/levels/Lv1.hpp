#pragma once
// The bank entry's level script. While the player holds the key and the
// padlocked door is still shut, the floor points the way to it; once the door
// has been opened its padlock stays open on every later visit.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"

namespace vb {

class Lv1 final : public Component {
  public:
    // Only the first is used: shown while the key is held and the padlocked door is shut.
    std::vector<Ref<GameObject>> objects;
    Ref<Animator> _padlockAnimator;

    void Describe(Fields& f) override {
        f("objects", objects)("_padlockAnimator", _padlockAnimator);
    }
    void OnFrame() override;
};

}  // namespace vb
