/*
 * Supplies the steps that ground enemies assemble into their own frame and death routines. An
 * enemy is moved in one of two ways: while randomMove is true RandomMove shifts the transform with
 * the agent off, and after SightPlayer the agent is switched on and steers the chase. visionRadius
 * and distancePlayer carry the decision between the steps, so the order of the tests within a
 * frame matters. At a life of 0 or less, RandomSystemDrop has to run before the death step, which
 * sets isDrop, and RemoveController comes last.
 */
#include "enemies/GroundEnemy.hpp"

#include <iterator>

#include "enemies/EnemyBase.hpp"
#include "enemies/PlayerProjectiles.hpp"
#include "platform/Engine.hpp"
#include "platform/Random.hpp"
#include "platform/SceneFile.hpp"
#include "platform/Time.hpp"

namespace vb {
namespace {
constexpr float kFirstDraw = 1.3f;
constexpr float kDrawPeriod = 1.8f;
constexpr float kMovingAgent = 0.1f;  // slower than this, an agent counts as standing
// The body animator's parameters written every frame.
const AnimatorParam kRunX{"RunX"}, kRunY{"RunY"}, kIdleX{"IdleX"}, kIdleY{"IdleY"}, kSpeed{"Speed"},
    kRunRandomX{"RunRandomX"}, kRunRandomY{"RunRandomY"}, kIdleRandomX{"IdleRandomX"},
    kIdleRandomY{"IdleRandomY"};
// Where pick-ups lie on the floor.
constexpr const char* kFloorItemsLayer = "Below";
// By direction code: stand, right, up, down, left, then the four diagonals.
constexpr Vec2 kWalkDirections[] = {{0, 0},   {1, 0},  {0, 1}, {0, -1}, {-1, 0},
                                    {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
}  // namespace

Vec2 GroundEnemy::WalkDirection(int code) {
    const int codes = static_cast<int>(std::size(kWalkDirections));
    // A code outside 0 to 8 counts as standing still, so a bad moveDraw from a scene cannot read
    // past the table.
    return code >= 0 && code < codes ? kWalkDirections[code] : Vec2{};
}

// Three draws lead to each gift and the rest to nothing: 5 gives the vest, 12 gives none.
GroundEnemy::Gift GroundEnemy::GiftFor(int draw) {
    if (draw >= 1 && draw <= 3) return Gift::GoldenBullet;
    if (draw >= 4 && draw <= 6) return Gift::Vest;
    if (draw >= 7 && draw <= 9) return Gift::Coin;
    return Gift::None;
}

// The shared fields are bound under each enemy's own scene names, so life is "copLife" for the
// cop. Changing a string here or in a SceneNames breaks the binding to existing scenes.
void GroundEnemy::DescribeGroundEnemy(Fields& f, const SceneNames& names) {
    f(names.life, life)
     (names.visionRadius, visionRadius)
     (names.moveDraw, moveDraw)
     (names.powerUpGift, powerUpGift)
     (names.agent, agent)
     (names.bodyAnimator, bodyAnimator)
     (names.lifeBarHolder, lifeBarHolder)
     (names.body, body)
     (names.bodyCollider, bodyCollider)
     (names.deadMaterial, deadMaterial)
     (names.bodyRenderer, bodyRenderer)
     ("randomMoveSpeed", randomMoveSpeed)
     ("middlePivot", middlePivot)
     ("rootObject", rootObject)
     ("lifeBar", lifeBar)
     ("GoldenBullet", GoldenBullet)
     ("Vest", Vest)
     ("Coin", Coin)
     ("randomMove", randomMove)
     ("movement", movement)
     ("movementRandom", movementRandom)
     ("distancePlayer", distancePlayer)
     ("isDrop", isDrop)
     ("playerPosition", playerPosition)
     ("_playerController", _playerController);
    f.Operation("PositionDraw", &GroundEnemy::PositionDraw);
}

void GroundEnemy::PositionDraw() {
    moveDraw = Random::Range(0, 9);
}

void GroundEnemy::TakeAgent() {
    agent = GetComponent<NavAgent>();
    if (!agent) return;
    agent->updateRotation = false;
    agent->updateUpAxis = false;
    // The agent stays off until ChasePlayer, since RandomMove moves the transform directly and an
    // active agent would compete for the position.
    agent->SetEnabled(false);
}

void GroundEnemy::FindPlayer() {
    _playerController = FindObjectOfType<PlayerController>();
    playerPosition = FindWithTag("Player");
}

AudioSource* GroundEnemy::FindSharedSound() const {
    GameObject* shared = FindWithTag("AudioSource");
    return shared ? shared->GetComponent<AudioSource>() : nullptr;
}

Animator* GroundEnemy::FindPlayerAnimator() const {
    // Needs FindPlayer to have run, as it reads playerPosition.
    return playerPosition ? playerPosition->GetComponent<Animator>() : nullptr;
}

void GroundEnemy::ShowHurt(Animator* animator) {
    if (!animator || !animator->controller.controller) return;
    const AnimatorParameter* hurt = animator->controller.controller->Parameter("Hurt");
    // The parameter is looked up first, so an animator without a "Hurt" trigger is simply left
    // alone.
    if (hurt && hurt->type == AnimatorParameter::Type::Trigger) animator->SetTrigger("Hurt");
}

void GroundEnemy::SetUpLifeBar() {
    if (EnemySlider* bar = lifeBarHolder.Get()) {
        // The life at this moment becomes the full bar, so this belongs before the first damage.
        bar->SetLifeMax(life);
        bar->SetLife(life);
    }
}

void GroundEnemy::DrawPowerUpGift() {
    powerUpGift = Random::Range(1, 20);
}

void GroundEnemy::StartDirectionDraws() {
    InvokeRepeating(&GroundEnemy::PositionDraw, kFirstDraw, kDrawPeriod);
    directionDrawsRunning_ = true;
}

void GroundEnemy::StopDirectionDraws() {
    // Chasing enemies call this every frame; the flag limits the cancel to the first time.
    // moveDraw keeps its last code, which RandomMove uses again if the enemy returns to wandering.
    if (!directionDrawsRunning_) return;
    CancelInvoke(&GroundEnemy::PositionDraw);
    directionDrawsRunning_ = false;
}

void GroundEnemy::MeasureDistanceToPlayer(Vec2 from) {
    distancePlayer = Vec2::Distance(from, PlayerPoint());
}

const Transform& GroundEnemy::RootTransform() const {
    return rootObject ? rootObject->transform() : transform();
}

bool GroundEnemy::WithinSight(float innerBound) {
    // Both ends count as in sight: with a radius of 5.0, a player at exactly 5.0 is seen.
    return distancePlayer >= innerBound && distancePlayer <= visionRadius;
}

void GroundEnemy::StealthRule(float crouching, float standing) {
    // _playerController is read unchecked, so callers test HasPlayer first.
    visionRadius = _playerController->IsCrouching() ? crouching : standing;
}

void GroundEnemy::SightPlayer() {
    randomMove = false;
    BodyAnimator().SetBool("isRandomMove", false);
}

void GroundEnemy::ReturnToWandering() {
    if (agent) {
        agent->speed = 0.0f;
        agent->SetEnabled(false);
    }
    randomMove = true;
    BodyAnimator().SetBool("isRandomMove", true);
    RandomMove();
}

void GroundEnemy::RandomMove() {
    // Callers may ask for a wandering step whenever the player is out of sight; during a chase
    // this makes it do nothing.
    if (!randomMove) return;
    movementRandom = WalkDirection(moveDraw);
    // A diagonal is as fast as a straight line.
    transform().Translate(movementRandom.Normalized() * randomMoveSpeed * Time::DeltaTime());
    Animator& animator = BodyAnimator();
    // The animator gets the raw direction, not the normalized one, because EnemyGun::PoseFor
    // matches these values exactly.
    animator.SetFloat(kRunRandomX, movementRandom.x);
    animator.SetFloat(kRunRandomY, movementRandom.y);
    animator.SetFloat(kSpeed, movementRandom.Length());
    // Standing still keeps facing the way it last walked.
    if (movementRandom != Vec2{}) {
        animator.SetFloat(kIdleRandomX, movementRandom.x);
        animator.SetFloat(kIdleRandomY, movementRandom.y);
    }
}

void GroundEnemy::ChasePlayer() {
    if (!agent) return;
    agent->SetEnabled(true);
    // The destination is renewed on every chasing frame. When the calls stop, the agent still
    // heads for the last point it was given.
    agent->SetDestination(PlayerPoint());
    if (agent->RemainingDistance() <= agent->stoppingDistance) agent->SetVelocity({});
}

void GroundEnemy::ArmedMovement(float crouching, float standing, float chaseVision) {
    if (!HasPlayer()) {
        RandomMove();
        return;
    }
    MeasureDistanceToPlayer(RootTransform().Position());
    // Sighting is tested before the stealth rule. With radii of 3 and 5, a player who stands up at
    // 4 fails this test at radius 3, widens it to 5 below, and is sighted and chased one frame
    // later.
    if (visionRadius >= distancePlayer && PlayerAlive() && randomMove) SightPlayer();
    if (distancePlayer > visionRadius) {
        StealthRule(crouching, standing);
        RandomMove();
    }
    if (distancePlayer <= visionRadius && PlayerAlive() && !randomMove) {
        ChasePlayer();
        FireWhileChasing();
        StopDirectionDraws();
        // The wider radius holds the chase until the player gets beyond it; then the stealth rule
        // shrinks it again, while randomMove stays false.
        visionRadius = chaseVision;
    }
    // Tested last so that a dead player overrides whatever the steps above decided.
    if (PlayerLifeIsZero()) ReturnToWandering();
}

void GroundEnemy::AimAtPlayer(Vec2 from) {
    movement = (PlayerPoint() - from).Normalized();
}

void GroundEnemy::FaceAlongAgent(Vec2 from) {
    AimAtPlayer(from);
    Animator& animator = BodyAnimator();
    const Vec2 velocity = agent ? agent->Velocity() : Vec2{};
    // A velocity of (3, 4) gives a run direction of (0.6, 0.8) and a Speed of 5. At 0.1 or less
    // the body idles, facing the player instead.
    if (velocity.Length() > kMovingAgent) {
        const Vec2 heading = velocity.Normalized();
        animator.SetFloat(kRunX, heading.x);
        animator.SetFloat(kRunY, heading.y);
        animator.SetFloat(kSpeed, velocity.Length());
    } else {
        animator.SetFloat(kIdleX, movement.x);
        animator.SetFloat(kIdleY, movement.y);
        animator.SetFloat(kSpeed, 0.0f);
    }
}

void GroundEnemy::FaceAlongGun(const EnemyGun* gun) {
    if (randomMove || !HasPlayer() || !gun) return;
    AimAtPlayer(transform().Position());
    const Vec2 gunDirection = gun->GunDirection();
    Animator& animator = BodyAnimator();
    const bool moving = agent && agent->Velocity().Length() > kMovingAgent;
    // The body faces where the gun points, even when the agent walks another way, and only the
    // choice of run or idle comes from the agent.
    animator.SetFloat(moving ? kRunX : kIdleX, gunDirection.x);
    animator.SetFloat(moving ? kRunY : kIdleY, gunDirection.y);
    animator.SetFloat(kSpeed, moving ? 1.0f : 0.0f);
}

void GroundEnemy::FireWhenReady(EnemyGun* gun, Animator* gunAnimator, const char* trigger) {
    // The comparison is strict: after a shot at 10.0 with a fireRate of 0.5, a frame at exactly
    // 10.5 still waits. CanShoot holds fire until the gun has made an aiming step.
    if (!gun || !(gun->NextFireTime() < Time::GameTime()) || !gun->CanShoot()) return;
    if (gunAnimator) gunAnimator->SetTrigger(trigger);
    gun->Shoot();
}

void GroundEnemy::OnContact(const Collision2D& collision) {
    if (!TakePlayerShot(collision, *this)) return;
    // Refreshed even when the shot carried no damage.
    if (EnemySlider* bar = lifeBarHolder.Get()) bar->SetLife(life);
}

void GroundEnemy::StopAgent() {
    if (!agent) return;
    agent->isStopped = true;
    agent->SetVelocity({});
    agent->angularSpeed = 0.0f;
    agent->SetEnabled(false);
}

void GroundEnemy::HideLifeBar() {
    if (lifeBar) lifeBar->SetActive(false);
}

void GroundEnemy::LieDown() {
    LayBodyDown(body.Get(), bodyCollider.Get(), bodyRenderer.Get(), deadMaterial);
}

// Static, and handed all its parts, so that CardBombermanController can use it without being a
// GroundEnemy.
void GroundEnemy::LayBodyDown(Rigidbody2D* body, Collider2D* collider, Renderer* renderer,
                              const MaterialRef& deadMaterial) {
    // Cleared before the body turns kinematic, because a kinematic body keeps its velocity and
    // would slide on.
    if (body) body->SetVelocity({});
    if (collider) collider->SetEnabled(false);
    if (body) body->SetBodyType(RigidbodyType2D::Kinematic);
    if (!renderer) return;
    renderer->SetMaterial(deadMaterial);
    // A body lies on the floor, under whatever it dropped.
    renderer->sortingLayer = kFloorItemsLayer;
    renderer->sortingOrder = -1;
}

void GroundEnemy::ResetPlayerHitDamage(Animator* playerAnimator) {
    if (playerAnimator) playerAnimator->SetBool("hitDamage", false);
}

void GroundEnemy::TellEnemyBase() {
    if (EnemyBase* mark = GetComponent<EnemyBase>()) mark->Die();
}

void GroundEnemy::RemoveController() {
    // Timers and sequences end with the controller, so a cop's Strike still in its wind-up does
    // not land after death. Only this component is destroyed; the body and its EnemyBase mark
    // remain.
    CancelInvoke();
    StopAllSequences();
    Destroy(*this);
}

void GroundEnemy::RandomSystemDrop() {
    if (life > 0 || isDrop) return;
    // Marked here as well as in the death step, so that a death step that
    // fails half-way can never make it drop again.
    isDrop = true;
    // powerUpGift is set before death, so the drop is already decided here. A draw without a gift,
    // or a gift whose template is unset, leaves nothing.
    const Gift kind = GiftFor(powerUpGift);
    const TemplateRef* gift = kind == Gift::GoldenBullet ? &GoldenBullet
                              : kind == Gift::Vest       ? &Vest
                              : kind == Gift::Coin       ? &Coin
                                                         : nullptr;
    if (!gift || !*gift) return;
    const Transform& root = RootTransform();
    Instantiate(*gift, root.Position(), root.Rotation());
}

}  // namespace vb
