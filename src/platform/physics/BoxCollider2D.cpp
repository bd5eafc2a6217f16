/*
 * Stores a size and emits it as one box around the offset; a new size rebuilds the shapes at once
 * if the collider is simulated.
 */
#include "platform/physics/BoxCollider2D.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(BoxCollider2D);

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("size", size_);
    f.Check("size", size_.x >= 0 && size_.y >= 0, "a size cannot be negative");
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const { sink.Box(offset_, size_); }

}  // namespace vb
