/*
 * Builds a capsule from two circles and the box between them, or from a single circle when no
 * straight part is left. Setting the size or direction rebuilds the live shapes.
 */
#include "platform/physics/CapsuleCollider2D.hpp"

#include <cmath>

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CapsuleCollider2D);

void CapsuleCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider2D::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("size", size_)("direction", direction_);
    f.Check("size", WithinReach(size_), "a size is from 0 to 100000 each way (never negative)");
}

void CapsuleCollider2D::BuildShapes(ShapeSink& sink) const {
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    const float width = std::fabs(vertical ? size_.x : size_.y);
    const float length = std::fabs(vertical ? size_.y : size_.x);
    const float radius = width * 0.5f;
    // A vertical size of (0.5, 2) gives radius 0.25 and reach 0.75: circles 0.75 above and below
    // the middle, and a box 0.5 wide and 1.5 high between their centres.
    const float reach = length * 0.5f - radius;  // from the middle to each end's centre
    if (reach <= 1e-4f) {
        sink.Circle(offset_, std::max(width, length) * 0.5f);
        return;
    }
    const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    sink.Circle(offset_ + axis * reach, radius);
    sink.Circle(offset_ - axis * reach, radius);
    sink.Box(offset_, vertical ? Vec2{width, 2 * reach} : Vec2{2 * reach, width});
}

}  // namespace vb
