#pragma once
// A circle of `radius` around `offset`. Under an uneven scale the larger
// scale axis sets the radius: a circle stays a circle.
#include "platform/physics/Collider2D.hpp"

namespace vb {

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void Describe(Fields& f) override;

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace vb
