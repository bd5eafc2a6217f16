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
// The agent places its object itself, whatever body the object has: the body
// follows as a teleport at the next physics step, and whatever that step does
// to it (pushing it out of a wall's corner when its collider is wider than
// the mesh's agent radius, a shove from the player) the agent takes up the
// next frame, so an agent slides round corners instead of sticking to them. A
// dynamic body's own velocity is held at zero while the agent is on, so that
// a shove does not become a drift. Two bodies that agents walk this way
// (obstacleAvoidance on) do not collide in the physics world, from the
// body's first step on when a mesh is there as the agent wakes: the crowd
// already keeps them apart. Moving the object from code is picked up
// the next frame too (a small move slides the agent along the mesh, a jump
// places it anew). In a crowd of more than a few hundred stepped in turns
// (switched on in Navigation), an agent well out of the camera's sight moves
// one frame in eight, as far as eight frames take it (CrowdStepper.hpp).
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/Ref.hpp"

namespace vb {

class Navigation;
class Rigidbody2D;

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
    Ref<Rigidbody2D> walkedBody_;  // the object's body, found once; told so while in the crowd
};

}  // namespace vb
