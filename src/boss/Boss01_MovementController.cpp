/*
 * Moves the boss's pivot along the waypoint path, one jump per request. While `move` is set,
 * ChangePosition passes through three phases on two clocks: rest, crouch and flight. Land() clears
 * the flag and both clocks, ready for the next request. OnFrame moves first, so MovementAnimation
 * picks the clip from this frame's waypoint indices.
 */
#include "boss/Boss01_MovementController.hpp"

#include "boss/Boss01_Controller.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Time.hpp"

namespace vb {

VB_COMPONENT(Boss01_MovementController);

namespace {
constexpr float kArrived = 0.1f;
constexpr int kLastWaypoint = 8;
}  // namespace

void Boss01_MovementController::Describe(Fields& f) {
    f("bossSpeed", bossSpeed)("waitMove", waitMove)("waypoints", waypoints)(
        "middlePivot", middlePivot)("currentWaypointIndex", currentWaypointIndex)(
        "nextWaypointIndex", nextWaypointIndex)("move", move)("moveDirection", moveDirection)(
        "timeCount", timeCount)("jumpTimeCount", jumpTimeCount)("stopTimeCount", stopTimeCount)(
        "stopJumpTimeCount", stopJumpTimeCount)("_boss01Controller", _boss01Controller)("_bossAnim",
                                                                                        _bossAnim);
    // A shorter path would never reach waypoint 8, where the direction turns back.
    f.Check([this]() -> std::string {
        return waypoints.size() == kLastWaypoint + 1
                   ? ""
                   : "field \"waypoints\": the jump path has nine waypoints, 0 to 8";
    });
}

void Boss01_MovementController::OnFrame() {
    ChangePosition();
    MovementAnimation();
}

bool Boss01_MovementController::BossAlive() const {
    // The controller leaves the body once the boss is dead.
    return _boss01Controller && _boss01Controller->BossLife() >= 1;
}

void Boss01_MovementController::ChangePosition() {
    // A dead boss stops where it is, even in mid-air, because nothing below this line runs.
    if (!move || !BossAlive()) return;
    const float dt = Time::DeltaTime();
    if (!stopTimeCount) timeCount += dt;
    if (timeCount < waitMove) return;  // resting
    _boss01Controller->SetIsVulnerable(false);
    // Holds the rest clock past waitMove, so later frames fall through to the crouch and the
    // flight.
    stopTimeCount = true;
    if (!stopJumpTimeCount) jumpTimeCount += dt;
    if (jumpTimeCount <= kAnticipation && _bossAnim) {
        _bossAnim->Play("Jump_Anticipation");
        _bossAnim->SetFloat("Speed", 1.0f);
    }
    if (jumpTimeCount < kAnticipation) return;
    stopJumpTimeCount = true;
    // Going up from 4, the target is 5; each arrival moves the index on, so 6, 7 and 8 follow with
    // no new rest.
    nextWaypointIndex = currentWaypointIndex + moveDirection;
    if (nextWaypointIndex < 0 || nextWaypointIndex >= static_cast<int>(waypoints.size())) return;
    const Ref<GameObject>& target = waypoints[static_cast<std::size_t>(nextWaypointIndex)];
    if (!target || !middlePivot) return;
    Transform& pivot = middlePivot->transform();
    const Vec2 to = target->transform().Position();
    pivot.SetPosition(Vec2::MoveTowards(pivot.Position(), to, bossSpeed * dt));
    if (Vec2::Distance(pivot.Position(), to) < kArrived) {
        currentWaypointIndex = nextWaypointIndex;
        if (IsRestingPoint(currentWaypointIndex)) Land();
    }
}

void Boss01_MovementController::Land() {
    move = false;
    // The direction turns only at the ends. Waypoint 4 keeps it, so a boss coming from 0 goes on
    // to 8, and one coming from 8 goes on to 0.
    if (currentWaypointIndex == kLastWaypoint) moveDirection = -1;
    if (currentWaypointIndex == 0) moveDirection = 1;
    stopTimeCount = false;
    stopJumpTimeCount = false;
    timeCount = 0.0f;
    jumpTimeCount = 0.0f;
}

// Waypoints 2 and 6 are the tops of the two arcs: from there the boss falls.
void Boss01_MovementController::MovementAnimation() {
    if (!_bossAnim) return;
    // On the frame of arrival both indices are 2; the next index becomes 3 or 1 a frame later, and
    // that starts the fall.
    const bool fromLeftTop =
        currentWaypointIndex == 2 && (nextWaypointIndex == 1 || nextWaypointIndex == 3);
    const bool fromRightTop =
        currentWaypointIndex == 6 && (nextWaypointIndex == 5 || nextWaypointIndex == 7);
    if (move && (fromLeftTop || fromRightTop)) _bossAnim->SetTrigger("Falling");
    if (!move) {
        // The trigger is set on every frame of the first leg down, so one left over is cleared
        // here before it can spoil the next jump.
        _bossAnim->ResetTrigger("Falling");
        _bossAnim->SetFloat("Speed", 0.0f);
    }
}

}  // namespace vb
