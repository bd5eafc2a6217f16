#pragma once
// The on-screen crouch button of the mobile build: a tap crouches and the
// next stands up, or, with the player's crouch setting on hold
// (Accessibility.hpp), the player crouches while a finger holds it.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"

namespace vb {

class PlayerController;

class CrouchButton : public Component {
public:
    Ref<Animator> _crouchButtonAnimator;
    bool isClicked = false;
    // Filled by OnStart and left out of Describe.
    Ref<PlayerController> _playerController;

    void Describe(Fields& f) override {
        f("_crouchButtonAnimator", _crouchButtonAnimator)("isClicked", isClicked);
        f.Operation("Crouch", &CrouchButton::Crouch);
    }
    void OnStart() override;
    void OnFrame() override;
    // The button's tap: a toggle's switch; nothing while it is held instead.
    void Crouch();

private:
    void Set(bool crouched);
};

}  // namespace vb
