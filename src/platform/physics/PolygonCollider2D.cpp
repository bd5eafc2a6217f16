/*
 * Turns a list of outline points into the convex pieces Box2D can take. BuildShapes works on a
 * cleaned, counter-clockwise copy and hands it over whole when it is small and convex, otherwise
 * as triangles from TriangulatePolygon. Every sign test here relies on that winding, so cleaning
 * has to come first.
 */
#include "platform/physics/PolygonCollider2D.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(PolygonCollider2D);

namespace {
// Positive when b lies left of the line from o to a: (0,0), (1,0), (0,1) gives 1. Its size is
// twice the triangle's area.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vec2>& p) {
    float area = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Counter-clockwise, without repeated neighbours.
std::vector<Vec2> Cleaned(const std::vector<Vec2>& points) {
    std::vector<Vec2> p;
    // Neighbours within 0.00001 units merge (the limit is squared). The outline closes itself, so
    // end points that repeat the first go too.
    for (const Vec2 v : points)
        if (p.empty() || (v - p.back()).SqrLength() > 1e-10f) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).SqrLength() <= 1e-10f) p.pop_back();
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    return p;
}

bool IsConvex(const std::vector<Vec2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-7f) return false;
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

std::vector<Vec2> TriangulatePolygon(const std::vector<Vec2>& points) {
    const std::vector<Vec2> p = Cleaned(points);
    std::vector<Vec2> triangles;
    if (p.size() < 3) return triangles;
    std::vector<std::size_t> left(p.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    // Bounds the search when no ear can be found, as with crossing edges; ten points allow 400
    // tries. The triangles cut so far are still returned.
    std::size_t guard = 0;
    std::size_t i = 0;
    while (left.size() > 3 && guard < 4 * p.size() * p.size()) {
        ++guard;
        const std::size_t n = left.size();
        // Adding n before subtracting keeps the unsigned index from wrapping below zero when i is
        // 0.
        const Vec2 a = p[left[(i + n - 1) % n]];
        const Vec2 b = p[left[i % n]];
        const Vec2 c = p[left[(i + 1) % n]];
        const float turn = Cross(a, b, c);
        if (std::fabs(turn) <= 1e-9f) {  // a straight corner: drop it
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
            continue;
        }
        bool ear = turn > 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const Vec2 q = p[left[k]];
            // InTriangle counts the border as inside, so without this skip the ear's own corners
            // would block it.
            if (q == a || q == b || q == c) continue;
            ear = !InTriangle(q, a, b, c);
        }
        if (ear) {
            triangles.insert(triangles.end(), {a, b, c});
            // i stays put, because the following corner has just slid into this place.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
        } else {
            ++i;
        }
    }
    if (left.size() == 3 && std::fabs(Cross(p[left[0]], p[left[1]], p[left[2]])) > 1e-9f)
        triangles.insert(triangles.end(), {p[left[0]], p[left[1]], p[left[2]]});
    return triangles;
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("points", points_);
    f.Check("points",
            std::all_of(points_.begin(), points_.end(),
                        [](Vec2 p) {
                            return std::fabs(p.x) <= kWorldReach && std::fabs(p.y) <= kWorldReach;
                        }),
            "each point is from -100000 to 100000 each way");
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
    // The points stay stored as given, so cleaning is repeated at each build.
    std::vector<Vec2> p = Cleaned(points_);
    for (Vec2& v : p) v += offset_;
    if (p.size() < 3) return;
    if (p.size() <= 8 && IsConvex(p)) {
        sink.Polygon(p.data(), static_cast<int>(p.size()));
        return;
    }
    const std::vector<Vec2> triangles = TriangulatePolygon(p);
    // An L of six points gives four triangles, twelve points in the list.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) sink.Polygon(&triangles[i], 3);
}

}  // namespace vb
