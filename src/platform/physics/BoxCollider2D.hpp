#pragma once
// A rectangle of `size` centred on `offset`, turned with the object.
#include "platform/physics/Collider2D.hpp"

namespace vb {

class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

    void Describe(Fields& f) override;

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace vb
