/*
 * Works out how much light reaches each part of the view and multiplies the picture by it.
 * GatherLights copies the lights into a LightField, DrawDarkness samples that field through At at
 * the corners of a grid, and the painter blends the corner colours across two triangles per cell.
 * The field is a snapshot, so it has to be gathered again for each frame. If it is not in use,
 * nothing is drawn.
 */
#include "platform/render/Lighting.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/render/GlobalLight2D.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/PointLight2D.hpp"

namespace vb {
namespace {
// Screen pixels per side of a darkness cell, at most: a sixth of the
// smallest light's radius keeps it round, and no cell is below the minimum.
constexpr float kMaxCellPixels = 12.0f;
constexpr float kMinCellPixels = 3.0f;

bool White(Color c) {
    return c.r >= 1.0f && c.g >= 1.0f && c.b >= 1.0f;
}
}  // namespace

Color LightField::At(Vec2 world) const {
    Color sum{ambient.r, ambient.g, ambient.b, 1.0f};
    for (const Point& p : points) {
        // Comparing squares avoids a square root. At distance 1 from a light of radius 2, d2 is
        // 0.25 and the factor is 0.75 * 0.75 = 0.5625, times the intensity.
        const float d2 = (world - p.position).SqrLength() / (p.radius * p.radius);
        if (d2 >= 1.0f) continue;
        const float k = (1.0f - d2) * (1.0f - d2) * p.intensity;
        sum.r += p.color.r * k;
        sum.g += p.color.g * k;
        sum.b += p.color.b * k;
    }
    // Clamped only after all lights are added, so the order of the points doesn't decide where the
    // sum saturates.
    return {Mathf::Clamp01(sum.r), Mathf::Clamp01(sum.g), Mathf::Clamp01(sum.b), 1.0f};
}

LightField GatherLights(Engine& engine) {
    LightField field;
    for (const GlobalLight2D* g : engine.AllComponents<GlobalLight2D>()) {
        // Set before the Shines test, so a global light that is off still turns the darkness on.
        field.inUse = true;
        if (!g->Shines()) continue;
        // A negative intensity counts as zero and can't take light away from the other global
        // lights.
        const float k = std::max(g->intensity, 0.0f);
        field.ambient.r += g->color.r * k;
        field.ambient.g += g->color.g * k;
        field.ambient.b += g->color.b * k;
    }
    if (!field.inUse) return field;
    for (const PointLight2D* p : engine.LiveComponents<PointLight2D>())
        if (p->Shines())
            field.points.push_back({p->transform().Position(), p->color, p->radius, p->intensity});
    return field;
}

void DrawDarkness(const LightField& field, const Affine2D& worldToScreen, Vec2 center, Vec2 screen,
                  float unitsPerPixel, ShapePainter& painter) {
    if (!field.inUse || unitsPerPixel <= 0 || screen.x <= 0 || screen.y <= 0) return;
    // A grid in world space over the view, a cell wider on every side so
    // that a shaking camera shows no seam.
    float cell = kMaxCellPixels * unitsPerPixel;
    for (const LightField::Point& p : field.points) cell = std::min(cell, p.radius / 6.0f);
    // The minimum is applied last and so wins over a tiny radius, which bounds the number of
    // cells. At 0.05 units per pixel and a smallest radius of 3, the limits are 0.6 and 0.15, and
    // the cell is 3 / 6 = 0.5.
    cell = std::max(cell, kMinCellPixels * unitsPerPixel);
    const Vec2 half = screen * (0.5f * unitsPerPixel) + Vec2{cell, cell};
    const int cols = static_cast<int>(std::ceil(2.0f * half.x / cell));
    const int rows = static_cast<int>(std::ceil(2.0f * half.y / cell));
    const Vec2 origin = center - half;
    // A grid of cols by rows cells has one more corner each way. Neighbouring cells share corners,
    // so the light is computed once for each and matches along their edges.
    std::vector<Vertex> corners(static_cast<std::size_t>(cols + 1) * (rows + 1));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            const Vec2 world = origin + Vec2{c * cell, r * cell};
            corners[static_cast<std::size_t>(r) * (cols + 1) + c] = {worldToScreen.Apply(world),
                                                                     field.At(world)};
        }
    painter.SetBlend(BlendMode::Multiply);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Vertex& a = corners[static_cast<std::size_t>(r) * (cols + 1) + c];
            const Vertex& b = corners[static_cast<std::size_t>(r) * (cols + 1) + c + 1];
            const Vertex& d = corners[static_cast<std::size_t>(r + 1) * (cols + 1) + c];
            const Vertex& e = corners[static_cast<std::size_t>(r + 1) * (cols + 1) + c + 1];
            // Fully lit cells change nothing.
            if (White(a.color) && White(b.color) && White(d.color) && White(e.color)) continue;
            painter.Triangle(a, b, e);
            painter.Triangle(a, e, d);
        }
    // Back to normal blending, or the canvases drawn next would be multiplied too.
    painter.SetBlend(BlendMode::Alpha);
}

}  // namespace vb
