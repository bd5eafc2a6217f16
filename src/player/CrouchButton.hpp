/*
 * Keeps the crouch state in isClicked, which the Crouch operation flips and PlayerController reads
 * back when not on PC.
 */
#pragma once
// The on-screen crouch toggle of the mobile build.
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
    void Crouch();
};

}  // namespace vb
