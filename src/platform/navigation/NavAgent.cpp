/*
 * Holds what game code asks of a walking agent and answers questions about its state in the Detour
 * crowd. SetDestination, ResetPath and SetVelocity leave their request in fields that Navigation,
 * a friend, can read; the queries look at the crowd's agent directly. Registration follows
 * activation, and an agent may exist without a place in the crowd, so each access to it first
 * checks nav_, the crowd and a crowdIndex_ of at least 0.
 */
#include "platform/navigation/NavAgent.hpp"

#include <DetourCrowd.h>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace vb {

VB_COMPONENT(NavAgent);

// Navigation was handed a reference to this object, so it has to let go before the memory does.
NavAgent::~NavAgent() {
    if (nav_) nav_->Unregister(*this);
}

// Both comparisons in the range check are false for NaN, so NaN is refused along with negative and
// infinite values.
void NavAgent::Describe(Fields& f) {
    // Detour takes what these checks let through.
    const auto within = [](float v, float most) { return v >= 0 && v <= most; };
    f("speed", speed).Check("speed", within(speed, kWorldReach), "a speed is from 0 to 100000");
    f("angularSpeed", angularSpeed)
        .Check("angularSpeed", within(angularSpeed, kMaxPhysicsAmount),
               "an angular speed is from 0 to 1000000 degrees a second");
    f("acceleration", acceleration)
        .Check("acceleration", within(acceleration, kWorldReach),
               "an acceleration is from 0 to 100000");
    f("stoppingDistance", stoppingDistance)
        .Check("stoppingDistance", within(stoppingDistance, kWorldReach),
               "a stopping distance is from 0 to 100000");
    f("radius", radius).Check("radius", within(radius, kWorldReach), "a radius is from 0 to 100000");
    f("isStopped", isStopped)("obstacleAvoidance", obstacleAvoidance)(
        "updateRotation", updateRotation)("updateUpAxis", updateUpAxis);
}

void NavAgent::OnActivated() { gameObject().engine().GetSystem<Navigation>().Register(*this); }

void NavAgent::OnDeactivated() {
    if (nav_) nav_->Unregister(*this);
}

bool NavAgent::SetDestination(Vec2 target) {
    // Compared with the stored destination, which a tiny change leaves as it is: repeated small
    // moves add up until they pass 0.0001 and then count as a new target.
    if (!hasDestination_ || Vec2::Distance(target, destination_) > 1e-4f) {
        destination_ = target;
        destinationDirty_ = true;
    }
    hasDestination_ = true;
    Navigation& nav = nav_ ? *nav_ : gameObject().engine().GetSystem<Navigation>();
    // The destination is kept even when this is false.
    return nav.Mesh() != nullptr;
}

void NavAgent::ResetPath() {
    // With this cleared, asking for the same point again counts as a new destination.
    hasDestination_ = false;
    destinationDirty_ = false;
    hasRequested_ = false;
    remaining_ = 0.0f;
    if (nav_ && nav_->crowd_ && crowdIndex_ >= 0) nav_->crowd_->resetMoveTarget(crowdIndex_);
}

bool NavAgent::PathPending() const {
    // True from the moment a new destination is set, before the crowd has heard of it, so a caller
    // that waits on this does not take the old path for the new one.
    if (destinationDirty_) return true;
    if (!nav_ || !nav_->crowd_ || crowdIndex_ < 0) return false;
    const unsigned char s = nav_->crowd_->getAgent(crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavAgent::HasPath() const {
    if (!hasDestination_ || !nav_ || !nav_->crowd_ || crowdIndex_ < 0) return false;
    return nav_->crowd_->getAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavAgent::IsOnNavMesh() const {
    if (!nav_ || !nav_->crowd_ || crowdIndex_ < 0) return false;
    return nav_->crowd_->getAgent(crowdIndex_)->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavAgent::SetVelocity(Vec2 velocity) {
    // Velocity() returns the new value at once; the copy and the flag below mark it as set from
    // outside.
    velocity_ = velocity;
    velocityOverride_ = true;
    overrideVelocity_ = velocity;
}

bool NavAgent::Warp(Vec2 position) {
    transform().SetPosition(position);
    // With no agent in the crowd the object stays exactly at the asked point, and the result only
    // says whether its Navigation has a mesh.
    if (!nav_ || !nav_->crowd_ || crowdIndex_ < 0) return nav_ && nav_->Mesh();
    nav_->Place(*this, position);
    const dtCrowdAgent* ag = nav_->crowd_->getAgent(crowdIndex_);
    // The crowd's position may differ from the asked point, so the object takes it over, and
    // lastPosition_ is read after that to match where the object really stands.
    transform().SetPosition(NavMeshData::To2D(ag->npos));
    lastPosition_ = transform().Position();
    return ag->state == DT_CROWDAGENT_STATE_WALKING;
}

}  // namespace vb
