#pragma once
// The character the player steers through every level: walks, crouches,
// dashes (and cannot be hurt until the dash is ready again), takes damage,
// dies, and carries a small light.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Joystick.hpp"
#include "player/IDamageable.hpp"

namespace vb {

class CrouchButton;
class WeaponHolder;

class PlayerController : public Component, public IDamageable {
public:
    int playerLife = 6;
    float playerSpeed = 5.0f;
    Vec2 direction{};
    float inputHorizontal = 0.0f;
    float inputVertical = 0.0f;
    bool isVulnerable = true;
    Ref<Renderer> particleRenderer;
    Ref<GameObject> particleDash;
    float dashpower = 15.0f;
    float dashTime = 0.15f;
    float dashCooldown = 1.0f;
    Ref<ParticleEmitter> particles;
    bool canDash = true;
    bool isDashing = false;
    MaterialRef leftMaterial, rightMaterial, topMaterial, bottomMaterial, leftTopMaterial,
        rightTopMaterial;
    bool isCrouching = false;
    bool isDeath = false;
    bool tookDamage = false;
    Ref<CrouchButton> _crounchButton;
    Ref<Joystick> moveJoystick;
    Ref<GameObject> weaponHolder;
    Ref<WeaponHolder> _weaponHolder;
    Ref<Animator> _playerAnimator;
    Ref<Animator> _ballLightAnimator;
    float dashAngle = 0.0f;
    Ref<Rigidbody2D> _playerRigidbody;
    Ref<BoxCollider2D> _playerBoxCollider;
    Ref<Renderer> playerRend;
    MaterialRef playerMaterial;
    Ref<AudioSource> _audioSourceButton;
    Ref<AudioSource> _audioSourceLoop;
    bool isPC = true;
    bool isMobile = false;

    // A debug switch of the running engine (--invulnerable): damage leaves the player
    // untouched, so a replay of the whole game can stand in front of any gun. Nothing
    // else changes.
    static bool DebugInvulnerable();
    static void SetDebugInvulnerable(bool on);

    // The speeds the player walks and crouches at; the steam of a vent slows them.
    static constexpr float kWalkSpeed = 5.0f;
    static constexpr float kCrouchSpeed = 3.0f;

    int PlayerLife() const { return playerLife; }
    void SetPlayerLife(int life) { playerLife = life; }
    float PlayerSpeed() const { return playerSpeed; }
    void SetPlayerSpeed(float speed) { playerSpeed = speed; }
    Vec2 Direction() const { return direction; }
    void SetDirection(Vec2 d) { direction = d; }
    float InputHorizontal() const { return inputHorizontal; }
    float InputVertical() const { return inputVertical; }
    void SetIsVulnerable(bool vulnerable) { isVulnerable = vulnerable; }
    bool CanDash() const { return canDash; }
    bool IsCrouching() const { return isCrouching; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnContact(const Collision2D& collision) override;

    void ApplyDamage(int damage) override;
    // Mobile: follows the crouch button's toggle.
    void Crouch();
    // Runs on the dash component; game time.
    Sequence Dash(Vec2 dashDirection);
    // The death step; every frame while life is gone, and from the laser trap.
    void Death();
    // The trail material for a dash angle, or nullptr where no rule matches
    // (the trail keeps the material it had).
    MaterialRef TrailMaterialFor(float angle) const;

private:
    void Movement();
    void MovementAnimation();
    void CrouchStep();
    void CrouchFacing();
    void Light();
    void SwitchBallLight(bool on);
    void DashAngleAndTrail();
    Vec2 Aim() const;
    Sequence DamageWindow();
    Sequence HitFlash();
    SequenceHandle hitFlash_;
    void Rumble(bool killed) const;
};

}  // namespace vb
