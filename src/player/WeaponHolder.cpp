#include "player/WeaponHolder.hpp"

#include <cmath>

#include "platform/Camera.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "player/PlayerController.hpp"
#include "services/GameManager.hpp"

namespace vb {

VB_COMPONENT(WeaponHolder);

void WeaponHolder::Describe(Fields& f) {
    f("player", player)("_playerController", _playerController)("gunBarrel", gunBarrel)(
        "gun", gun)("gunRenderer", gunRenderer)("weaponAngle", weaponAngle)(
        "gunDirection", gunDirection)("isMobileInputActive", isMobileInputActive);
}

void WeaponHolder::OnStart() {
    const ChangePlatformManager* platform = GameManager::Instance()->ChangePlatformManager();
    isPC = platform->IsPC();
    isMobile = platform->IsMobile();
    if (GameObject* j = FindWithTag("JoystickShoot")) shootJoystick = j->GetComponent<Joystick>();
    gunDirection = Vec2{std::cos(weaponAngle * kDeg2Rad), std::sin(weaponAngle * kDeg2Rad)}.Normalized();
}

void WeaponHolder::OnFrame() {
    if (isPC) AimPC();
    if (isMobile) AimMobile();
    SetDrawingOrder();
}

// Rotates and flips the gun to an angle and takes it as the aim.
void WeaponHolder::Point(float angle) {
    weaponAngle = angle;
    gun->transform().SetRotation(weaponAngle);
    gun->transform().SetLocalScale(weaponAngle < -90.0f || weaponAngle > 90.0f ? Vec2{1, -1}
                                                                                : Vec2{1, 1});
}

void WeaponHolder::AimPC() {
    if (Time::TimeScale() != 1.0f) return;
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Vec2 mouse = camera->ScreenToWorldPoint(Input::MousePosition());
    const Vec2 aim = mouse - gun->transform().Position();
    Point(std::atan2(aim.y, aim.x) * kRad2Deg);
    // A pointer right on the gun has no direction: the last one stays.
    if (aim.x != 0.0f || aim.y != 0.0f)
        gunDirection = {std::cos(weaponAngle * kDeg2Rad), std::sin(weaponAngle * kDeg2Rad)};
}

void WeaponHolder::AimMobile() {
    if (Time::TimeScale() != 1.0f || !shootJoystick) return;
    const Vec2 stick{shootJoystick->Horizontal(), shootJoystick->Vertical()};
    if (stick.x != 0.0f || stick.y != 0.0f) {
        Point(std::atan2(stick.y, stick.x) * kRad2Deg);
        gunDirection = {std::cos(weaponAngle * kDeg2Rad), std::sin(weaponAngle * kDeg2Rad)};
        // Kept in the hand's frame: the player walks on between aim and release.
        savedMobileWeaponPosition = gun->transform().LocalPosition();
        savedMobileWeaponAngle = weaponAngle;
        isMobileInputActive = true;
    } else if (isMobileInputActive) {
        // Let go: the gun stays as it was in the last aiming frame.
        gun->transform().SetLocalPosition(savedMobileWeaponPosition);
        gun->transform().SetRotation(savedMobileWeaponAngle);
        isMobileInputActive = false;
    }
}

void WeaponHolder::SetDrawingOrder() {
    float angle = std::fmod(gun->transform().Rotation(), 360.0f);
    if (angle < 0) angle += 360.0f;
    gunRenderer->sortingOrder = angle > 26.0f && angle < 153.0f ? -1 : 1;
}

}  // namespace vb
