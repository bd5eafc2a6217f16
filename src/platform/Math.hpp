#pragma once
// Small value types shared by the whole engine: 2D vectors and colours.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vb {

inline constexpr float kPi = 3.14159265358979f;
// Degrees times kDeg2Rad are radians; radians times kRad2Deg are degrees.
inline constexpr float kDeg2Rad = kPi / 180.0f;
// 180 / pi rounded once: 180.0f / kPi would round twice and come out a step
// low, turning 153 degrees into 152.99999 on the way back from radians.
inline constexpr float kRad2Deg = 57.2957795f;
// How far from the world's middle anything placed in a scene may lie: further
// out, floats are too coarse for the physics and the navigation mesh.
inline constexpr float kWorldReach = 100000.0f;
// The most a mass, a drag, a friction or a spin read from a scene may be: the
// physics' sums and products stay finite below it.
inline constexpr float kMaxPhysicsAmount = 1e6f;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // Unit length, or zero for a vector too short to have a direction.
    Vec2 Normalized() const {
        const float len = Length();
        return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
    // A step of at most `maxDistance` from `current` straight at `target`,
    // landing on it rather than past it; a negative step backs away.
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
        const Vec2 d = target - current;
        const float dist = d.Length();
        if (dist <= maxDistance || dist < 1e-6f) return target;
        return current + d * (maxDistance / dist);
    }
    // The angle between two directions in degrees, 0 to 180; 0 when either
    // is too short to have a direction.
    static float Angle(Vec2 from, Vec2 to) {
        const float lengths = std::sqrt(from.SqrLength() * to.SqrLength());
        if (lengths < 1e-10f) return 0.0f;
        return std::acos(std::clamp(Dot(from, to) / lengths, -1.0f, 1.0f)) * kRad2Deg;
    }
    // Likewise, positive when `to` lies counter-clockwise of `from`: -180 to 180.
    static float SignedAngle(Vec2 from, Vec2 to) {
        const float cross = from.x * to.y - from.y * to.x;
        return cross < 0.0f ? -Angle(from, to) : Angle(from, to);
    }
    // Rotated counter-clockwise by the given angle in degrees.
    Vec2 Rotated(float degrees) const {
        if (degrees == 0.0f) return *this;  // most objects never turn
        const float r = degrees * kDeg2Rad;
        const float c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
};

inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// Linear colour with components from 0 to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
};

namespace Mathf {
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// The signed difference b - a in degrees, folded into -180..180.
inline float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
// From angle a towards b in degrees the short way round (350 to 10 passes
// 0, not 180); t is clamped to 0..1 and the result is not folded.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Turns angle `current` towards `target` by at most `maxDelta` degrees, the
// short way round, landing on `target` (as given) when it is near enough.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float d = DeltaAngle(current, target);
    if (std::fabs(d) <= maxDelta) return target;
    return current + (d > 0 ? maxDelta : -maxDelta);
}
}  // namespace Mathf

}  // namespace vb
