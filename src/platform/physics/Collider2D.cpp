/*
 * Passes a collider's life and its changes on to the physics world. Activation asks the world to
 * take it in, deactivation takes it out, and destruction makes the world forget it, so that no
 * fixture or waiting event keeps a pointer to it. A change of form or trigger flag rebuilds the
 * fixtures, while friction and bounciness are set on them in place. The overlap tests read the
 * fixtures as they stand, without pushing moved transforms first.
 */
#include "platform/physics/Collider2D.hpp"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/Engine.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace vb {
namespace {
std::uint32_t gNextSerial = 1;
}  // namespace

void ShapeSink::Box(Vec2 center, Vec2 size) {
    // Only the magnitude of the size counts: (-2, 4) gives the same corners as (2, 4), 1 and 2
    // from the centre.
    const Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    const Vec2 corners[4] = {center + Vec2{-h.x, -h.y}, center + Vec2{h.x, -h.y},
                             center + Vec2{h.x, h.y}, center + Vec2{-h.x, h.y}};
    Polygon(corners, 4);
}

Collider2D::Collider2D() : serial_(gNextSerial++) {}

Collider2D::~Collider2D() {
    if (world_) world_->Forget(*this);
}

void Collider2D::Describe(Fields& f) {
    f("isTrigger", isTrigger_)("offset", offset_);
    f.Check("offset", std::fabs(offset_.x) <= kWorldReach && std::fabs(offset_.y) <= kWorldReach,
            "an offset is from -100000 to 100000 each way");
    f("friction", friction_);
    f.Check("friction", friction_ >= 0 && friction_ <= kMaxPhysicsAmount,
            "a friction is from 0 to 1000000");
    f("bounciness", bounciness_);
    f.Check("bounciness", bounciness_ >= 0 && bounciness_ <= kMaxPhysicsAmount,
            "a bounciness is from 0 to 1000000");
}

bool Collider2D::WithinReach(Vec2 size) {
    return size.x >= 0 && size.y >= 0 && size.x <= kWorldReach && size.y <= kWorldReach;
}

void Collider2D::OnActivated() { gameObject().engine().GetSystem<PhysicsWorld>().RequestAttach(*this); }

void Collider2D::OnDeactivated() {
    if (world_) world_->Detach(*this);
}

void Collider2D::ShapeChanged() {
    // Before it has joined there is nothing to rebuild: the fixtures are made from the fields as
    // they are on joining.
    if (world_ && simulated_) world_->RebuildShapes(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    if (world_) world_->ApplyMaterial(*this);
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (world_) world_->ApplyMaterial(*this);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (!simulated_ || !other.simulated_) return false;
    // Any one overlapping pair of fixtures is enough, so a collider of many shapes touches as soon
    // as one piece does.
    for (const b2Fixture* a : fixtures_)
        for (const b2Fixture* b : other.fixtures_)
            if (b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, a->GetBody()->GetTransform(),
                              b->GetBody()->GetTransform()))
                return true;
    return false;
}

Transform& Collision2D::transform() const { return gameObject->transform(); }

}  // namespace vb
