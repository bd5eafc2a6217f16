#pragma once
// A drawn polyline: points in world space (or in the object's own space
// with useWorldSpace off), a width that runs from startWidth to endWidth and
// a colour from startColor to endColor. Inside a canvas, "world" is the
// canvas's world (screen pixels for an overlay canvas). `palettes` gives the
// colours it takes under a chosen looks' palette (SpriteLook.hpp), as a
// line has no look of its own to stand in for.
#include <string>
#include <vector>

#include "platform/render/Renderer.hpp"

namespace vb {

// A line's colours under one palette.
struct LinePaletteColors {
    std::string palette;
    Color startColor = Color::White();
    Color endColor = Color::White();

    void Describe(Fields& f) {
        f("palette", palette)("startColor", startColor)("endColor", endColor);
    }
};

class LineRenderer : public Renderer {
  public:
    std::vector<Vec2> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    std::vector<LinePaletteColors> palettes;

    void Describe(Fields& f) override {
        f("positions", positions)("useWorldSpace", useWorldSpace)("loop", loop)(
            "startWidth", startWidth)("endWidth", endWidth)("startColor", startColor)(
            "endColor", endColor)("palettes", palettes);
        DescribeRenderer(f);
    }

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Growing keeps the points there are and adds points at the origin.
    void SetPositionCount(int count) {
        positions.resize(static_cast<std::size_t>(std::max(count, 0)));
    }
    // Throws std::out_of_range for an index past the count.
    void SetPosition(int index, Vec2 point) {
        positions.at(static_cast<std::size_t>(index)) = point;
    }
    Vec2 GetPosition(int index) const { return positions.at(static_cast<std::size_t>(index)); }
    void SetPositions(std::vector<Vec2> points) { positions = std::move(points); }
    void SetWidth(float width) { startWidth = endWidth = width; }

    void Draw(RenderContext& ctx) override;
};

}  // namespace vb
