/*
 * Hands the world one rectangle of its size around its offset, and has the live shapes rebuilt
 * when code sets a new size.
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
    f.Check("size", WithinReach(size_), "a size is from 0 to 100000 each way (never negative)");
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const { sink.Box(offset_, size_); }

}  // namespace vb
