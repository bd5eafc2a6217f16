#pragma once
// A physics body for its object and the colliders on it and below it.
//
// Dynamic bodies are moved by velocity, forces and contacts; kinematic ones
// only by their velocity (nothing pushes them); static ones not at all. The
// body follows its object's transform: a position or rotation set by code
// between two physics steps is a teleport that reaches the world before the
// next step, and after each step the world writes the body's placement back
// to the transform. Angles are degrees and angular velocity degrees per
// second, counter-clockwise, like the transform's.
//
// The scene-set values (bodyType, mass, drags, gravityScale, constraints,
// collisionDetectionMode, velocity, angularVelocity) are read when the body
// enters the world; at run time go through the setters, which reach the
// world at once. The body leaves the world when the component stops being
// live (object deactivated, component disabled or removed) and takes its
// colliders with it; it comes back at rest. The type may be switched at any
// time (a dead enemy turns kinematic, a dropped box static).
//
// A dynamic or kinematic body that only the physics steps move is drawn
// between its places before and after the last step, by how far the clock has
// run into the next one (PhysicsWorld::DrawnPlacement): the steps come at
// 50 a second, the frames at 60, and a body drawn where it stands would
// repeat a place every sixth frame. Game code, the dump and replays see the
// places the steps left.
//
// The world is top-down and has no gravity, so gravityScale only matters if
// a scene sets one. Freezing x or y is done by the layer around Box2D: the
// frozen velocity component is cleared before each step and the frozen
// coordinate put back after it.
#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/NamedEnum.hpp"

class b2Body;

namespace vb {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };

enum class RigidbodyConstraints2D : unsigned {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
    return static_cast<RigidbodyConstraints2D>(~static_cast<unsigned>(a) & 7u);
}
constexpr bool Has(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

inline constexpr std::pair<RigidbodyType2D, const char*> kRigidbodyTypeNames[] = {
    {RigidbodyType2D::Dynamic, "Dynamic"},
    {RigidbodyType2D::Kinematic, "Kinematic"},
    {RigidbodyType2D::Static, "Static"}};
inline constexpr std::pair<CollisionDetectionMode2D, const char*> kCollisionDetectionNames[] = {
    {CollisionDetectionMode2D::Discrete, "Discrete"},
    {CollisionDetectionMode2D::Continuous, "Continuous"}};

template <>
struct FieldTraits<RigidbodyType2D> {
    static void Read(const Json& j, RigidbodyType2D& v, FieldReader& r) {
        detail::ReadNamedEnum(j, v, r, kRigidbodyTypeNames);
    }
    static Json Write(RigidbodyType2D v) { return detail::WriteNamedEnum(v, kRigidbodyTypeNames); }
};
template <>
struct FieldTraits<CollisionDetectionMode2D> {
    static void Read(const Json& j, CollisionDetectionMode2D& v, FieldReader& r) {
        detail::ReadNamedEnum(j, v, r, kCollisionDetectionNames);
    }
    static Json Write(CollisionDetectionMode2D v) {
        return detail::WriteNamedEnum(v, kCollisionDetectionNames);
    }
};
// A number, one name ("FreezeRotation") or a list of names.
template <>
struct FieldTraits<RigidbodyConstraints2D> {
    static void Read(const Json& j, RigidbodyConstraints2D& v, FieldReader& r);
    static Json Write(RigidbodyConstraints2D v);
};

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float Mass() const { return mass_; }
    void SetMass(float mass);
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    RigidbodyConstraints2D Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool FreezeRotation() const { return Has(constraints_, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode2D CollisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    // Force: spread over the next step. Impulse: a change of momentum now.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the point during the next step, by velocity, so it
    // pushes what it meets on the way (a kinematic body's way of moving).
    void MovePosition(Vec2 position);

    // Set by the navigation system while one of its agents walks this body.
    // Two bodies walked so never touch: the crowd keeps its agents apart
    // already, and leaving those pairs out of the world is what keeps a jam
    // of a thousand cops cheap. Their triggers still meet, and either still
    // meets every other body.
    bool IsWalkedByCrowd() const { return walkedByCrowd_; }
    void SetWalkedByCrowd(bool walked);

    // Where the world has the body (the transform's position until it joins).
    Vec2 Position() const;
    float Rotation() const;
    // In the physics world now.
    bool IsSimulated() const { return body_ != nullptr; }
    const std::vector<Collider2D*>& AttachedColliders() const { return colliders_; }

    void Describe(Fields& f) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class PhysicsWorld;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D collisionDetectionMode_ = CollisionDetectionMode2D::Discrete;
    Vec2 velocity_{};
    float angularVelocity_ = 0.0f;
    bool walkedByCrowd_ = false;

    // Kept by the world.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    bool pending_ = false;
    bool dying_ = false;
    std::size_t slot_ = 0;  // index in the world's body list
    std::vector<Collider2D*> colliders_;
    Vec2 syncedPosition_{};
    float syncedRotation_ = 0.0f;
    // Where the last step found the body (after any teleport): drawing goes from here to synced.
    Vec2 stepFromPosition_{};
    float stepFromRotation_ = 0.0f;
    Vec2 frozenPosition_{};
    bool hasMoveTarget_ = false;
    Vec2 moveTarget_{};
    Vec2 velocityBeforeMove_{};
    bool hasPendingForces_ = false;
    Vec2 pendingForce_{};
    Vec2 pendingImpulse_{};
    float pendingTorque_ = 0.0f;
    float pendingAngularImpulse_ = 0.0f;
};

}  // namespace vb
