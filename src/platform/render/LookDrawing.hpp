#pragma once
// Turns a sprite look into triangles: tinted, through a material, and
// optionally only partly filled (the images of timers and bars).
#include "platform/render/Material.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/SpriteLook.hpp"

namespace vb {

enum class FillMethod { Horizontal, Vertical, Radial360 };

struct LookFill {
    FillMethod method = FillMethod::Radial360;
    float amount = 1.0f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;
};

// `toScreen` maps look units to screen pixels.
void DrawLook(ShapePainter& painter, const SpriteLook& look, const Affine2D& toScreen, Color tint,
              const Material* material = nullptr, const LookFill* fill = nullptr,
              double time = 0.0);

// The part of a polygon on one side of a line through `point` (the side
// `keep` points to).
std::vector<Vec2> ClipHalfPlane(std::span<const Vec2> polygon, Vec2 point, Vec2 keep);
// The boundary of a star-shaped polygon seen from `center`, swept from
// `fromDegrees` over `sweepDegrees` (negative sweeps go clockwise).
std::vector<Vec2> RadialSweep(std::span<const Vec2> polygon, Vec2 center, float fromDegrees,
                              float sweepDegrees);

}  // namespace vb
