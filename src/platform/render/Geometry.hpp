#pragma once
// Plane geometry for drawing and layout: axis-aligned rectangles and 2D
// affine transforms.
#include <array>

#include "platform/Math.hpp"

namespace vb {

struct Rect {
    Vec2 min{};
    Vec2 max{};

    static Rect FromCenter(Vec2 center, Vec2 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool Overlaps(const Rect& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    // A point by fractions of the size (0, 0 is min, 1, 1 is max).
    Vec2 At(Vec2 t) const { return {min.x + (max.x - min.x) * t.x, min.y + (max.y - min.y) * t.y}; }
    bool operator==(const Rect&) const = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D Rotate(float degrees) {
        const float r = degrees * kDeg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Scale first, then rotate, then move.
    static Affine2D TRS(Vec2 position, float degrees, Vec2 scale) {
        return Translate(position) * Rotate(degrees) * Scale(scale);
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o) applies o first.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    Affine2D Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // How long a unit along y becomes (text and line sizes).
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    float ScaleX() const { return std::sqrt(a * a + b * b); }

    std::array<Vec2, 4> Corners(const Rect& r) const {
        return {Apply(r.min), Apply({r.max.x, r.min.y}), Apply(r.max), Apply({r.min.x, r.max.y})};
    }
    // The axis-aligned box around a transformed rectangle.
    Rect Bounds(const Rect& r) const {
        const auto q = Corners(r);
        Rect out{q[0], q[0]};
        for (const Vec2& p : q) {
            out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
            out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
        }
        return out;
    }
};

}  // namespace vb
