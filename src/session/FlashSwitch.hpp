#pragma once
// Tells the animator beside it whether flashes are off (the player's
// setting, Accessibility.hpp): its bool parameter `parameter` is true while
// they are, set when it starts and every frame after, so a state that
// flashes (the player's hit, the bank's alarm) can choose a steady tint and
// a change of the setting shows at once.
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"

namespace vb {

class FlashSwitch : public Component {
  public:
    std::string parameter = "steadyFlashes";
    Ref<Animator> _animator;  // the one on the same object unless the scene names another

    void Describe(Fields& f) override { f("parameter", parameter)("_animator", _animator); }
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace vb
