#include "enemies/CopController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Physics2D.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(CopController);

namespace {
constexpr float kCrouchingVision = 3.1f;
constexpr float kStandingVision = 5.0f;
// Once it runs after the player, a cop keeps the player in sight from far away.
constexpr float kChaseVision = 36.7f;
constexpr float kChaseSpeed = 5.5f;
constexpr float kFirstStrikeCheck = 0.2f;
constexpr float kStrikePeriod = 0.5f;
constexpr float kStrikeWindUp = 0.1f;
constexpr float kShakeIntensity = 1.0f;
constexpr float kShakeTime = 0.2f;
}  // namespace

void CopController::Describe(Fields& f) {
    DescribeGroundEnemy(f, {.life = "copLife",
                            .visionRadius = "visionArea",
                            .moveDraw = "copsMoveDraw",
                            .powerUpGift = "copPowerUpGift",
                            .agent = "copAgent",
                            .bodyAnimator = "_copAnimator",
                            .lifeBarHolder = "_copsSlider",
                            .body = "rigCop",
                            .bodyCollider = "copBoxCollider",
                            .deadMaterial = "copMaterial",
                            .bodyRenderer = "copRend"});
    f("distancePlayerMin", distancePlayerMin)
     ("attackArea", attackArea)
     ("playerLayer", playerLayer)
     ("attackDamage", attackDamage)
     ("hitAttack", hitAttack)
     ("_audioSourceButton", _audioSourceButton)
     ("_playerAnimator", _playerAnimator)
     ("_audioSourceLoop", _audioSourceLoop)
     ("_cameraShakeController", _cameraShakeController);
    f.Operation("StealthMode", &CopController::StealthMode)
        .Operation("AttackAnimation", &CopController::AttackAnimation)
        .Operation("CopAttack", &CopController::CopAttack)
        .Operation("ApplyDamage", &CopController::ApplyDamage);
}

void CopController::OnStart() {
    TakeAgent();
    FindPlayer();
    _cameraShakeController = FindObjectOfType<CameraShakeController>();
    _audioSourceButton = FindSharedSound();
    _playerAnimator = FindPlayerAnimator();
    SetUpLifeBar();
    bodyAnimator->SetBool("isAttacking", true);
    DrawPowerUpGift();
    StartDirectionDraws();
    InvokeRepeating(&CopController::AttackAnimation, kFirstStrikeCheck, kStrikePeriod);
}

void CopController::OnFrame() {
    RandomSystemDrop();
    CopMovement();
    CopDeath();
}

void CopController::OnAfterFrame() {
    MovementAnimationPlayer();
}

void CopController::StealthMode() {
    StealthRule(kCrouchingVision, kStandingVision);
}

// Each test reads what the earlier ones left in this frame: a player who
// stands up just outside the crouching radius is sighted in the same frame.
void CopController::CopMovement() {
    if (!HasPlayer()) {
        RandomMove();
        return;
    }
    MeasureDistanceToPlayer(transform().Position());
    if (distancePlayer > visionRadius) {
        StealthMode();
        RandomMove();
    }
    if (PlayerLifeIsZero()) ReturnToWandering();
    if (WithinSight(distancePlayerMin) && PlayerAlive() && randomMove) SightPlayer();
    if (WithinSight(distancePlayerMin) && PlayerAlive() && !randomMove) Chase();
}

// The direction draws stop for good: a cop that loses the player walks on
// to the last place it was sent and waits there.
void CopController::Chase() {
    StopDirectionDraws();
    ChasePlayer();
    visionRadius = kChaseVision;
}

void CopController::MovementAnimationPlayer() {
    if (randomMove || !HasPlayer()) return;
    FaceAlongAgent(transform().Position());
}

void CopController::AttackAnimation() {
    // A player out of reach cannot be struck whatever the query finds, and a
    // query costs a look at every body in the world: ask only when it matters.
    const bool inReach = distancePlayer <= attackArea;
    hitAttack = inReach ? Physics2D::OverlapCircle(transform().Position(), attackArea, playerLayer)
                        : nullptr;
    if (hitAttack && inReach) {
        StartSequence(Strike());
        return;
    }
    // Out of reach: run again, at the chase speed.
    if (agent) agent->speed = kChaseSpeed;
    bodyAnimator->SetBool("isAttacking", false);
}

Sequence CopController::Strike() {
    if (HasPlayer()) AimAtPlayer(transform().Position());
    co_await Wait::Seconds(kStrikeWindUp);
    bodyAnimator->SetBool("isAttacking", true);
    bodyAnimator->SetFloat("AttackX", movement.x);
    bodyAnimator->SetFloat("AttackY", movement.y);
    if (agent) agent->speed = 0.0f;
    bodyAnimator->SetFloat("Speed", movement.Length());
    CopAttack();
    PlayEffect(_audioSourceLoop, Fx::CopAttack);
}

void CopController::CopAttack() {
    if (_playerController) _playerController->ApplyDamage(attackDamage);
    if (_cameraShakeController) _cameraShakeController->ShakeCamera(kShakeIntensity, kShakeTime);
}

void CopController::CopDeath() {
    if (life > 0) return;
    StopAgent();
    ResetPlayerHitDamage(_playerAnimator.Get());
    isDrop = true;
    HideLifeBar();
    PlayEffect(_audioSourceButton, Fx::CopDeath);
    LieDown();
    bodyAnimator->SetBool("isDeath", true);
    TellEnemyBase();
    RemoveController();
}

}  // namespace vb
