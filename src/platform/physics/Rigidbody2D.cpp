/*
 * Holds a body's settings and passes them on to its Box2D body while it has one. Activation only
 * asks PhysicsWorld for that body, so the code here must work with body_ still null: setters store
 * the value first and forward it if they can, and forces are saved up. Getters prefer Box2D's
 * values, since the steps change those. Angles are degrees here and radians in Box2D. MovePosition
 * targets and frozen axes are only recorded here; the world applies them at the next step.
 */
#include "platform/physics/Rigidbody2D.hpp"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace vb {

VB_COMPONENT(Rigidbody2D);

namespace {
constexpr std::pair<RigidbodyConstraints2D, const char*> kConstraintNames[] = {
    {RigidbodyConstraints2D::None, "None"},
    {RigidbodyConstraints2D::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints2D::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints2D::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints2D::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints2D::FreezeAll, "FreezeAll"}};
}  // namespace

void FieldTraits<RigidbodyConstraints2D>::Read(const Json& j, RigidbodyConstraints2D& v,
                                               FieldReader& r) {
    if (j.is_array()) {
        // A list combines its names, so FreezePositionX with FreezeRotation freezes both, and an
        // empty list freezes nothing.
        RigidbodyConstraints2D all = RigidbodyConstraints2D::None;
        for (const Json& name : j) {
            RigidbodyConstraints2D one{};
            detail::ReadNamedEnum(name, one, r, kConstraintNames);
            all = all | one;
        }
        v = all;
        return;
    }
    detail::ReadNamedEnum(j, v, r, kConstraintNames);
    v = v & RigidbodyConstraints2D::FreezeAll;
}

Json FieldTraits<RigidbodyConstraints2D>::Write(RigidbodyConstraints2D v) {
    return detail::WriteNamedEnum(v, kConstraintNames);
}

Rigidbody2D::~Rigidbody2D() {
    // The world keeps plain pointers to bodies in its lists, so it has to drop this one before the
    // memory goes.
    if (world_) world_->Forget(*this);
}

void Rigidbody2D::Describe(Fields& f) {
    // Box2D refuses (with an assertion that names no file) what these checks keep out.
    f("bodyType", bodyType_)("mass", mass_);
    // A NaN makes this comparison false, as it does the ones below, so it fails the check too.
    f.Check("mass", mass_ >= 0 && mass_ <= kMaxPhysicsAmount, "a mass is from 0 to 1000000");
    f("linearDrag", linearDrag_);
    f.Check("linearDrag", linearDrag_ >= 0 && linearDrag_ <= kMaxPhysicsAmount,
            "a drag is from 0 to 1000000");
    f("angularDrag", angularDrag_);
    f.Check("angularDrag", angularDrag_ >= 0 && angularDrag_ <= kMaxPhysicsAmount,
            "a drag is from 0 to 1000000");
    f("gravityScale", gravityScale_);
    f.Check("gravityScale", std::fabs(gravityScale_) <= kMaxPhysicsAmount,
            "a gravity scale is from -1000000 to 1000000");
    f("constraints", constraints_)("collisionDetectionMode", collisionDetectionMode_)(
        "velocity", velocity_);
    f.Check("velocity", std::fabs(velocity_.x) <= kWorldReach && std::fabs(velocity_.y) <= kWorldReach,
            "a velocity is from -100000 to 100000 units a second each way");
    f("angularVelocity", angularVelocity_);
    f.Check("angularVelocity", std::fabs(angularVelocity_) <= kMaxPhysicsAmount,
            "an angular velocity is from -1000000 to 1000000 degrees a second");
}

// The body joins at the next sync or step, bodies before colliders, so body_ can still be null
// after this returns.
void Rigidbody2D::OnActivated() { gameObject().engine().GetSystem<PhysicsWorld>().RequestAttach(*this); }

void Rigidbody2D::OnDeactivated() {
    if (world_) world_->Detach(*this);
}

void Rigidbody2D::OnDestroyed() {
    if (world_) world_->BodyDestroyed(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    // A static body has no motion. Clearing the stored values keeps an old velocity from returning
    // if the type changes back later.
    if (type == RigidbodyType2D::Static) {
        velocity_ = {};
        angularVelocity_ = 0.0f;
    }
    if (body_) world_->ApplyBodyType(*this);
}

Vec2 Rigidbody2D::Velocity() const {
    // Contacts and drag change the velocity inside a step, so Box2D's value counts whenever there
    // is a body.
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    // Nothing is stored either, so a velocity given to a static body does not appear when it later
    // becomes dynamic.
    if (bodyType_ == RigidbodyType2D::Static) return;
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // Box2D would still turn a body with frozen rotation that has a spin.
    if (bodyType_ == RigidbodyType2D::Static || FreezeRotation()) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    // Box2D's mass data also holds the centre and the rotational inertia, so the world works out
    // the change instead of a single value being forwarded.
    if (body_) world_->ApplyMass(*this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    constraints_ = constraints & RigidbodyConstraints2D::FreezeAll;
    if (FreezeRotation()) angularVelocity_ = 0.0f;
    if (!body_) return;
    body_->SetFixedRotation(FreezeRotation());
    // Frozen axes are held at this place, so it is taken anew at each change of constraints.
    // Without a body there is no placement to take yet, hence the return above.
    frozenPosition_ = Position();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    // Only the rotation bit changes; frozen position axes stay as they were.
    SetConstraints(freeze ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetectionMode_ = mode;
    // Box2D already sweeps dynamic bodies against static ones; a bullet is also swept against
    // other moving bodies, at extra cost.
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetWalkedByCrowd(bool walked) {
    if (walked == walkedByCrowd_) return;
    walkedByCrowd_ = walked;
    // Two walked bodies do not collide with each other, and Box2D keeps its earlier filter
    // decisions for existing contacts until it is told to filter again.
    if (body_) world_->Refilter(*this);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (body_ && bodyType_ == RigidbodyType2D::Dynamic) {
        // A force acts over the whole step, an impulse at once. With mass 2 and a push of 10, an
        // impulse adds 5 to the speed, while a force over a step of 0.02 seconds adds 0.1.
        if (mode == ForceMode2D::Force) {
            body_->ApplyForceToCenter({force.x, force.y}, true);
        } else {
            body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
        }
        return;
    }
    // Not in the world yet: it gets the push when it joins.
    hasPendingForces_ = true;
    (mode == ForceMode2D::Force ? pendingForce_ : pendingImpulse_) += force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (body_ && bodyType_ == RigidbodyType2D::Dynamic) {
        if (mode == ForceMode2D::Force) {
            body_->ApplyTorque(torque, true);
        } else {
            body_->ApplyAngularImpulse(torque, true);
        }
        return;
    }
    // Saved pushes add up over repeated calls. Torque and angular impulse have separate sums
    // because one acts over a step and the other at once.
    hasPendingForces_ = true;
    (mode == ForceMode2D::Force ? pendingTorque_ : pendingAngularImpulse_) += torque;
}

void Rigidbody2D::MovePosition(Vec2 position) {
    // Nothing moves until the step, so Position still gives the old place after this call. A
    // second call before the step replaces the first target.
    hasMoveTarget_ = true;
    moveTarget_ = position;
}

Vec2 Rigidbody2D::Position() const {
    // With a body, a transform moved by code shows here only after the world has pushed it to
    // Box2D. The place is the body's origin, not its centre of mass.
    if (!body_) return transform().Position();
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    // Box2D does not wrap its angle, so one and a half turns from zero read as 540 degrees, not
    // 180.
    return body_ ? body_->GetAngle() * kRad2Deg : transform().Rotation();
}

}  // namespace vb
