#pragma once
// A 2D position as the save file stores it. Converts both ways to the engine's vector.
#include "platform/Math.hpp"

namespace vb {

struct SerializableVector2 {
    float playerX = 0.0f;
    float playerY = 0.0f;

    constexpr SerializableVector2() = default;
    constexpr SerializableVector2(float x, float y) : playerX(x), playerY(y) {}
    constexpr SerializableVector2(Vec2 v) : playerX(v.x), playerY(v.y) {}  // NOLINT: both ways
    constexpr operator Vec2() const { return {playerX, playerY}; }         // NOLINT: both ways

    constexpr bool operator==(const SerializableVector2&) const = default;
};

}  // namespace vb
