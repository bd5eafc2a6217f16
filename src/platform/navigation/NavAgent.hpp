#pragma once
// An agent that walks its object over the navigation mesh.
//
// Give it a destination and it finds a path and follows it, keeping clear of
// other agents, until the remaining distance is at most stoppingDistance;
// there it stands (its velocity is zero) until the destination moves away
// or a new one is given. A destination that moves a little each frame (a
// chased player) only stretches the path; one that jumps gets a new path.
//
// The fields are read every frame, so they may be set at any time: speed 0
// or isStopped halts the agent on its path, and setting the velocity to zero
// stops it where it is for the frame. The agent moves its object in the
// engine's navigation phase, right after every component's OnFrame; a
// disabled agent (component or object) moves nothing. It never turns the
// object: angularSpeed, updateRotation and updateUpAxis are kept for scenes
// but have no effect in 2D.
//
// With a dynamic Rigidbody2D on its object the agent steers the body: it
// sets the body's velocity and the physics step moves it, so walls and other
// bodies still block it; the agent follows wherever the body ends up. It lets
// go (velocity zero) when it stops or is disabled. Without one, or with a
// kinematic or static body, the agent writes the object's position itself.
// Moving the object from code is picked up the next frame (a small move slides
// the agent along the mesh, a jump places it anew).
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class Navigation;

class NavAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    // How far it keeps from other agents (walls keep the mesh's radius).
    float radius = 0.3f;
    bool isStopped = false;
    bool obstacleAvoidance = true;
    bool updateRotation = false;
    bool updateUpAxis = false;

    ~NavAgent() override;

    // False when there is no navigation mesh.
    bool SetDestination(Vec2 target);
    Vec2 Destination() const { return destination_; }
    bool HasDestination() const { return hasDestination_; }
    void ResetPath();
    // Along the path to the destination; until the path is known, the
    // straight distance. 0 without a destination.
    float RemainingDistance() const { return remaining_; }
    bool PathPending() const;
    bool HasPath() const;
    bool IsOnNavMesh() const;
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity);
    // Places the agent (and its object) at a point, as a jump.
    bool Warp(Vec2 position);

    void Describe(Fields& f) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class Navigation;

    Navigation* nav_ = nullptr;
    bool registered_ = false;
    std::size_t slot_ = 0;
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool destinationDirty_ = false;
    bool hasRequested_ = false;
    Vec2 destination_{};
    Vec2 requestedTarget_{};
    float remaining_ = 0.0f;
    bool arrived_ = false;
    Vec2 velocity_{};
    bool velocityOverride_ = false;
    Vec2 overrideVelocity_{};
    Vec2 lastPosition_{};
    bool drivingBody_ = false;
};

}  // namespace vb
