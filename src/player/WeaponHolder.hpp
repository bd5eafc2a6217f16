#pragma once
// Aims the gun the player holds: at the mouse pointer on PC, along the
// aiming joystick on mobile; flips the gun's sprite when it points left and
// draws it behind the character when it points up. Its aim direction is also
// which way the character faces.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Joystick.hpp"

namespace vb {

class PlayerController;

class WeaponHolder : public Component {
public:
    Ref<GameObject> player;
    Ref<PlayerController> _playerController;
    Ref<GameObject> gunBarrel;
    Ref<GameObject> gun;
    Ref<SpriteRenderer> gunRenderer;
    float weaponAngle = 0.0f;
    Vec2 gunDirection{1, 0};
    Ref<Joystick> shootJoystick;
    bool isMobileInputActive = false;
    Vec2 savedMobileWeaponPosition{};  // local to the hand
    float savedMobileWeaponAngle = 0.0f;
    bool isPC = true;
    bool isMobile = false;

    float WeaponAngle() const { return weaponAngle; }
    Vec2 GunDirection() const { return gunDirection; }

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;

private:
    void AimPC();
    void AimMobile();
    void Point(float angle);
    void SetDrawingOrder();
};

}  // namespace vb
