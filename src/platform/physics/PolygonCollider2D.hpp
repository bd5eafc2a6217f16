#pragma once
// A simple polygon (no crossing edges) given by its points around `offset`,
// either winding. Box2D takes convex pieces of at most eight points, so a
// larger or concave polygon is cut into triangles; it still acts as one
// collider (one contact, one enter and one exit).
#include <vector>

#include "platform/physics/Collider2D.hpp"

namespace vb {

class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    void Describe(Fields& f) override;

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// Cuts a simple polygon into triangles (ear clipping); for tests too.
std::vector<Vec2> TriangulatePolygon(const std::vector<Vec2>& points);

}  // namespace vb
