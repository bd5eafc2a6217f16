/*
 * Hands the world one circle of its radius around its offset, and has the live shapes rebuilt when
 * code sets a new radius.
 */
#include "platform/physics/CircleCollider2D.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CircleCollider2D);

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("radius", radius_);
    f.Check("radius", WithinReach({radius_, radius_}),
            "a radius is from 0 to 100000 (never negative)");
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const { sink.Circle(offset_, radius_); }

}  // namespace vb
