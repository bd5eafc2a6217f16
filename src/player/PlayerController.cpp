#include "player/PlayerController.hpp"

#include <cmath>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/CrouchButton.hpp"
#include "player/IProjectile.hpp"
#include "player/WeaponHolder.hpp"
#include "services/Accessibility.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"
#include "services/HapticFeedbackManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(PlayerController);

namespace {
constexpr float kHitFlashTime = 0.1f;

// The enemy projectiles whose touch hurts the player, by tag; each tag is
// also the class name of the projectile component.
constexpr const char* kEnemyProjectiles[] = {"SecurityBullet1", "MilitaryBullet1",
                                             "MilitaryBullet2", "MilitaryBullet3",
                                             "MilitaryBullet4", "MiniGunBullet1"};
}  // namespace

void PlayerController::Describe(Fields& f) {
    f("playerLife", playerLife)("playerSpeed", playerSpeed)("direction", direction)(
        "inputHorizontal", inputHorizontal)("inputVertical", inputVertical)(
        "isVulnerable", isVulnerable)("particleRenderer", particleRenderer)(
        "particleDash", particleDash)("dashpower", dashpower)("dashTime", dashTime)(
        "dashCooldown", dashCooldown)("particles", particles)("canDash", canDash)(
        "isDashing", isDashing)("leftMaterial", leftMaterial)("rightMaterial", rightMaterial)(
        "topMaterial", topMaterial)("bottomMaterial", bottomMaterial)(
        "leftTopMaterial", leftTopMaterial)("rightTopMaterial", rightTopMaterial)(
        "isCrouching", isCrouching)("isDeath", isDeath)("tookDamage", tookDamage)(
        "weaponHolder", weaponHolder)("_weaponHolder", _weaponHolder)(
        "_ballLightAnimator", _ballLightAnimator)("dashAngle", dashAngle)(
        "_playerRigidbody", _playerRigidbody)("_playerBoxCollider", _playerBoxCollider)(
        "playerRend", playerRend)("playerMaterial", playerMaterial);
    f.Operation("Crouch", &PlayerController::Crouch).Operation("Death", &PlayerController::Death);
}

void PlayerController::OnCreate() {
    const ChangePlatformManager* platform = GameManager::Instance()->ChangePlatformManager();
    isPC = platform->IsPC();
    isMobile = platform->IsMobile();
    _playerAnimator = GetComponent<Animator>();
    _crounchButton = FindObjectOfType<CrouchButton>();
}

void PlayerController::OnStart() {
    if (GameObject* o = FindWithTag("AudioHitPlayer")) _audioSourceButton = o->GetComponent<AudioSource>();
    if (GameObject* o = FindWithTag("LoopGun")) _audioSourceLoop = o->GetComponent<AudioSource>();
    if (GameObject* o = FindWithTag("JoystickMove")) moveJoystick = o->GetComponent<Joystick>();
    if (particles) particles->Stop();
}

void PlayerController::OnFrame() {
    // The dash has set its own velocity, which Movement would overwrite. A death also waits here
    // until the dash is over.
    if (isDashing) return;
    Movement();
    MovementAnimation();
    CrouchStep();
    if (playerLife <= 0) {
        Death();
    } else {
        Light();
    }
}

// Falls back to facing right, so the animator has a direction even without a weapon holder.
Vec2 PlayerController::Aim() const {
    return _weaponHolder ? _weaponHolder->GunDirection() : Vec2{1, 0};
}

void PlayerController::Movement() {
    if (isPC) {
        inputHorizontal = Input::GetAxisRaw("Horizontal");
        inputVertical = Input::GetAxisRaw("Vertical");
    } else if (moveJoystick) {
        inputHorizontal = moveJoystick->Horizontal();
        inputVertical = moveJoystick->Vertical();
    } else {
        inputHorizontal = inputVertical = 0.0f;
    }
    // A half-tilted joystick still walks at full speed.
    direction = Vec2{inputHorizontal, inputVertical}.Normalized();
    _playerRigidbody->SetVelocity(direction * playerSpeed);
}

// Walking and standing feed separate parameter pairs, but both take the aim: the player looks
// where the gun points, even while walking the other way.
void PlayerController::MovementAnimation() {
    const Vec2 aim = Aim();
    if (direction != Vec2{}) {
        _playerAnimator->SetFloat("Horizontal", aim.x);
        _playerAnimator->SetFloat("Vertical", aim.y);
        _playerAnimator->SetFloat("Speed", 1.0f);
    } else {
        _playerAnimator->SetFloat("IdleX", aim.x);
        _playerAnimator->SetFloat("IdleY", aim.y);
        _playerAnimator->SetFloat("Speed", 0.0f);
    }
}

void PlayerController::CrouchFacing() {
    const Vec2 aim = Aim();
    if (direction != Vec2{}) {
        _playerAnimator->SetFloat("DownX", aim.x);
        _playerAnimator->SetFloat("DownY", aim.y);
    } else {
        _playerAnimator->SetFloat("IdleDownX", aim.x);
        _playerAnimator->SetFloat("IdleDownY", aim.y);
    }
}

void PlayerController::CrouchStep() {
    if (isPC) {
        // PC writes the speed every frame. Held, or a press switches it (the
        // player's crouch setting).
        isCrouching = Accessibility::Get().CrouchToggles()
                          ? isCrouching != Input::GetButtonDown(Controls::Crouch)
                          : Input::GetButton(Controls::Crouch);
        _playerAnimator->SetBool("isCrouching", isCrouching);
        if (!isCrouching) {
            playerSpeed = kWalkSpeed;
            return;
        }
        playerSpeed = kCrouchSpeed;
        CrouchFacing();
    } else if (_crounchButton) {
        // Mobile writes the speed only when the button toggles (Crouch).
        isCrouching = _crounchButton->isClicked;
        _playerAnimator->SetBool("isCrouching", isCrouching);
        if (_crounchButton->isClicked) CrouchFacing();
    }
}

// Called by CrouchButton after it has flipped isClicked; the order matters because the new state
// is read from the button. On PC this does nothing, as CrouchStep polls the key instead.
void PlayerController::Crouch() {
    if (!isMobile || !_crounchButton) return;
    isCrouching = _crounchButton->isClicked;
    _playerAnimator->SetBool("isCrouching", isCrouching);
    playerSpeed = isCrouching ? kCrouchSpeed : kWalkSpeed;
}

void PlayerController::Light() {
    const SaveData& save = SaveSystem::LocalData();
    // The money vault is lit once the power panel is repaired.
    SwitchBallLight(!(save.repairedPowerPanel && save.dereDeviScene == 4));
}

// The light's triggers are set every frame and only one state uses each, so
// the other is cleared: a stale "ballLightOn" would bring the light straight
// back after death.
void PlayerController::SwitchBallLight(bool on) {
    _ballLightAnimator->ResetTrigger(on ? "ballLightOff" : "ballLightOn");
    _ballLightAnimator->SetTrigger(on ? "ballLightOn" : "ballLightOff");
}

void PlayerController::Death() {
    _playerAnimator->SetBool("isCrouching", false);
    isDeath = true;
    StopEffect(_audioSourceLoop, Fx::AK47Shot);
    if (GameObject* holder = weaponHolder.Get()) Destroy(*holder);
    SwitchBallLight(false);
    if (playerRend) playerRend->SetMaterial(playerMaterial);
    _playerRigidbody->SetVelocity({});
    _playerBoxCollider->SetEnabled(false);
    _playerRigidbody->SetBodyType(RigidbodyType2D::Kinematic);
    _playerAnimator->SetBool("isDeath", true);
}

namespace {
// Kept by each engine, like everything a run sets.
struct PlayerDebugSwitches {
    bool invulnerable = false;
};
}  // namespace

bool PlayerController::DebugInvulnerable() {
    return Engine::Current().Kept<PlayerDebugSwitches>().invulnerable;
}

void PlayerController::SetDebugInvulnerable(bool on) {
    Engine::Current().Kept<PlayerDebugSwitches>().invulnerable = on;
}

void PlayerController::ApplyDamage(int damage) {
    if (DebugInvulnerable()) return;
    // No harm during a dash, its cooldown, the damage window, or once invulnerable.
    if (!tookDamage && canDash && isVulnerable) {
        StartSequence(DamageWindow());
        playerLife -= damage;
        _playerAnimator->SetBool("hitDamage", true);
        PlayEffect(_audioSourceButton, Fx::PlayerHurt);
        tookDamage = true;
        Rumble(playerLife <= 0);
    }
    // One flash at a time: an earlier one ending would blink a held tint away.
    StopSequence(hitFlash_);
    hitFlash_ = StartSequence(HitFlash());
    if (playerLife <= 0) {
        PlayEffect(_audioSourceButton, Fx::PlayerKilled);
        return;
    }
    const Vec2 aim = Aim();
    _playerAnimator->SetFloat(isCrouching ? "DamageDownX" : "DamageX", aim.x);
    _playerAnimator->SetFloat(isCrouching ? "DamageDownY" : "DamageY", aim.y);
}

// On PC a hit shakes the controller the player holds, as the vibration
// switch allows; harder for the last one.
void PlayerController::Rumble(bool killed) const {
    if (!isPC || !SaveSystem::LocalData().vibrationEnabled || Input::LeadingPad() < 0) return;
    HapticFeedbackManager* haptics = FindObjectOfType<HapticFeedbackManager>();
    if (!haptics) return;
    if (killed) {
        haptics->HeavyFeedback();
    } else {
        haptics->MediumFeedback();
    }
}

// Reopens the gate that ApplyDamage closes.
Sequence PlayerController::DamageWindow() {
    co_await Wait::Seconds(0.3f);
    tookDamage = false;
}

// The hit's look is the animator's (FlashSwitch tells it whether flashes are
// off); only how long it holds is the player's flash setting's here.
Sequence PlayerController::HitFlash() {
    co_await Wait::Seconds(Accessibility::Get().HitHold(kHitFlashTime));
    _playerAnimator->SetBool("hitDamage", false);
}

// The player does not subtract life here: the projectile gets the player as its target and decides
// the damage in OnHit.
void PlayerController::OnContact(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    for (const char* tag : kEnemyProjectiles) {
        if (!other->CompareTag(tag)) continue;
        // The tag doubles as the class name, which picks out the component; the cast then reaches
        // its IProjectile side.
        for (const auto& c : other->Components())
            if (c->TypeName() == tag)
                if (auto* projectile = dynamic_cast<IProjectile*>(c.get())) projectile->OnHit(*this);
        return;
    }
}

// Runs in two timed stages. During dashTime both flags are set and OnFrame stands aside; during
// dashCooldown walking is back but canDash stays false, which blocks a new dash and also keeps
// damage out.
Sequence PlayerController::Dash(Vec2 dashDirection) {
    if (isCrouching || isDeath || (inputHorizontal == 0.0f && inputVertical == 0.0f)) co_return;
    canDash = false;
    isDashing = true;
    // Kept across the wait so that the body gets its own gravity back, whatever it was.
    const float gravity = _playerRigidbody->GravityScale();
    _playerRigidbody->SetGravityScale(0.0f);
    DashAngleAndTrail();
    _playerRigidbody->SetVelocity(dashDirection * dashpower);
    if (particles) particles->Play();
    co_await Wait::Seconds(dashTime);
    _playerRigidbody->SetGravityScale(gravity);
    if (particles) particles->Stop();
    isDashing = false;
    co_await Wait::Seconds(dashCooldown);
    canDash = true;
}

// Takes degrees from -180 to 180, as atan2 gives them: 45 picks the right-top material, 90 the
// top, -90 the bottom and -135 the left. There are no lower diagonals; left and right cover them.
MaterialRef PlayerController::TrailMaterialFor(float a) const {
    // In this order; a later match wins (from -84 to -83 the bottom one), and
    // -96 < angle <= -95 matches none.
    MaterialRef chosen;
    if (a <= -96.0f || a >= 174.0f) chosen = leftMaterial;
    if (a >= -84.0f && a < 6.0f) chosen = rightMaterial;
    if (a >= 84.0f && a < 96.0f) chosen = topMaterial;
    if (a > -95.0f && a <= -83.0f) chosen = bottomMaterial;
    if (a >= 96.0f && a < 174.0f) chosen = leftTopMaterial;
    if (a >= 6.0f && a < 84.0f) chosen = rightTopMaterial;
    return chosen;
}

// Uses the raw input, whose length does not affect the angle. Off PC without a joystick, the last
// dashAngle stays in use.
void PlayerController::DashAngleAndTrail() {
    if (isPC) {
        dashAngle = std::atan2(inputVertical, inputHorizontal) * kRad2Deg;
    } else if (moveJoystick) {
        dashAngle = std::atan2(moveJoystick->Vertical(), moveJoystick->Horizontal()) * kRad2Deg;
    }
    // When no range matches, the renderer keeps the material it had.
    if (MaterialRef chosen = TrailMaterialFor(dashAngle); chosen && particleRenderer)
        particleRenderer->SetMaterial(chosen);
    // The trail streams out behind the dash.
    if (particleDash) particleDash->transform().SetRotation(dashAngle + 180.0f);
}

}  // namespace vb
