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
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const { sink.Box(offset_, size_); }

}  // namespace vb
