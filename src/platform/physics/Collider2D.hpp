#pragma once
// Colliders: the shapes of an object in the physics world.
//
// A collider belongs to the nearest Rigidbody2D on its object or above it;
// with none it is static (a wall, a trigger area that never moves, though
// code may still move it). A collider is in the world while it is live: its
// object active in the hierarchy and the component enabled. Its layer is its
// object's layer, and two colliders meet only when the layers asset lets
// their layers collide.
//
// Solid colliders touch: when two begin touching, OnContact(const
// Collision2D&) reaches the live components of both objects. Triggers
// (isTrigger) only overlap: OnTriggerEnter when an overlap begins,
// OnTriggerStay on every later physics step while it lasts, OnTriggerExit
// when it ends. An overlap needs at least one of the two bodies to move
// (dynamic or kinematic); two static colliders never meet.
//
// All of these arrive after the world step, never from inside Box2D, so a
// handler may destroy, deactivate or move anything; within one step they come
// in this order: contacts, exits, enters, stays. A collider that leaves the
// world (its object deactivated or destroyed, the component disabled or
// removed, its body gone) ends its overlaps at once: the other side gets
// OnTriggerExit right then (or, inside a handler, right after it), and
// nothing is left staying.
//
// offset, size and the like are in the object's local space, scaled by its
// scale. Set them through the setters at run time (the shapes are rebuilt);
// the scene-set values are read when the collider enters the world.
#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"

class b2Body;
class b2Fixture;

namespace vb {

class PhysicsWorld;
class Rigidbody2D;

// Where shapes go as a collider builds them: points in the collider's object
// space (offset included, scale not yet applied).
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void Circle(Vec2 center, float radius) = 0;
    // A convex polygon of 3 to 8 points, either winding.
    virtual void Polygon(const Vec2* points, int count) = 0;
    void Box(Vec2 center, Vec2 size);
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body it moves with, or nullptr for a static collider.
    Rigidbody2D* AttachedRigidbody() const { return attachedBody_; }
    // In the physics world now.
    bool IsSimulated() const { return simulated_; }
    // Whether a world point lies inside (false while not in the world).
    bool OverlapPoint(Vec2 point) const;
    // Whether this collider overlaps or touches the other now.
    bool IsTouching(const Collider2D& other) const;
    // A number unique to this collider; query results come in its order,
    // which is the order the colliders were made.
    std::uint32_t Serial() const { return serial_; }

    void Describe(Fields& f) override;

protected:
    Collider2D();
    // Emits the shapes, in object space.
    virtual void BuildShapes(ShapeSink& sink) const = 0;
    // Rebuilds the shapes after a change of size or form.
    void ShapeChanged();
    // A size a scene may give a shape: not negative, nor past the world's reach.
    static bool WithinReach(Vec2 size);

    void OnActivated() override;
    void OnDeactivated() override;

    Vec2 offset_{};

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    // Kept by the world.
    std::uint32_t serial_;
    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* attachedBody_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> fixtures_;
    bool simulated_ = false;
    bool pending_ = false;
    bool detaching_ = false;
    std::size_t slot_ = 0;  // index in the world's list of static colliders
    int pairCount_ = 0;     // trigger and multi-shape contact pairs it is in
    int syncedLayer_ = 0;
    Vec2 syncedScale_{1, 1};
    // Placement relative to the body's object, for a collider on a child.
    Vec2 syncedLocalPosition_{};
    float syncedLocalRotation_ = 0.0f;
    Vec2 syncedPosition_{};  // for a static collider: where its body is
    float syncedRotation_ = 0.0f;
};

// What a component learns of a contact (OnContact). The pointers are valid
// during the call only; keep a Ref to keep one.
struct Collision2D {
    Collider2D* collider = nullptr;     // the other collider
    Collider2D* ownCollider = nullptr;  // this object's collider that was touched
    GameObject* gameObject = nullptr;   // the other collider's object
    Rigidbody2D* rigidbody = nullptr;   // the other collider's body, if it has one
    // The point where they touch (the middle of the contact points), and the
    // surface normal there, pointing from the other collider towards this one.
    Vec2 point{};
    Vec2 normal{};
    // The other body's velocity minus this one's, at the point, as they met.
    Vec2 relativeVelocity{};
    int contactCount = 0;
    Vec2 contacts[2]{};

    Transform& transform() const;
};

}  // namespace vb
