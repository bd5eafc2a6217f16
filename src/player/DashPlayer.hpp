#pragma once
// Starts the player's dashes: the right mouse button on PC, an on-screen
// button on mobile. The dash sequence runs on this component.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Joystick.hpp"

namespace vb {

class PlayerController;

class DashPlayer : public Component {
public:
    Ref<PlayerController> _playerController;
    Ref<Joystick> moveJoystick;
    Ref<AudioSource> dashSound;
    bool isPC = true;

    void Describe(Fields& f) override {
        f("dashSound", dashSound);
        f.Operation("StartDash", &DashPlayer::StartDash);
    }
    void OnStart() override;
    void OnAfterFrame() override;
    void StartDash();
};

}  // namespace vb
