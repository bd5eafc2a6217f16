#pragma once
// What a backend draws with. Every model of the engine turns itself into
// coloured triangles and text boxes in screen pixels (origin bottom-left,
// y up); the SDL backend puts them on a window or an off-screen image.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/render/Geometry.hpp"

namespace vb {

struct Vertex {
    Vec2 position;
    Color color;
};

enum class BlendMode { Alpha, Additive, Multiply };

// Where text sits in its box (the names the scenes use).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text is drawn inside its box (platform/render/TextLayout.hpp): smaller
// when it must be, down to `shrinkFloor` of `pixelSize`, and broken into
// lines when `wrap` allows it or nothing else fits.
struct TextStyle {
    float pixelSize = 16.0f;
    bool bold = false;
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool wrap = true;
    float shrinkFloor = kShrinkFloor;

    static constexpr float kShrinkFloor = 0.6f;
};

// A picture from an art file, drawn over triangles (or one quad) whose
// corners say where they are on the screen and in the picture: uv from
// (0, 0) at the frame's top-left corner to (1, 1) at its bottom-right.
struct ImageVertex {
    Vec2 position;
    Vec2 uv;
};

struct ImageDraw {
    std::string_view file;  // under assets/art/
    int frame = -1;         // a cell of the sheet's row; -1 for the whole picture
    float cellAspect = 1;   // a cell's width over its height
    int pixelsWide = 1;     // the size the frame is drawn at, which it is rasterised to
    int pixelsHigh = 1;
    // Either the four corners of the whole frame (uv 0 0, 1 0, 1 1, 0 1), or
    // three vertices per triangle of a part of it.
    std::span<const ImageVertex> vertices;
    bool quad = true;
    Color tint = Color::White();
    BlendMode blend = BlendMode::Alpha;
};

class Painter {
  public:
    virtual ~Painter() = default;
    virtual Vec2 Size() const = 0;
    virtual void Clear(Color color) = 0;
    // Three vertices per triangle.
    virtual void Triangles(std::span<const Vertex> vertices, BlendMode blend) = 0;
    virtual void Text(std::string_view utf8, const Rect& box, const TextStyle& style) = 0;
    // Drawing outside the box is dropped; none lifts the limit.
    virtual void SetClip(const std::optional<Rect>& box) = 0;
    // Draws a picture; false when the painter has no art or the file cannot
    // be used, and the caller draws a placeholder in its place.
    virtual bool Image(const ImageDraw&) { return false; }
    // The post-processing layer over everything drawn so far: a tint, and a
    // rim darkening towards the corners by up to `vignette`. This one draws
    // it with triangles; a backend may keep it as a picture instead.
    virtual void PostProcess(Color tint, float vignette);

    // The rim's darkness at a point, from the same formula either way.
    static float VignetteAt(Vec2 point, Vec2 size, float vignette);
};

// Collects triangles and hands them to the painter in as few calls as the
// drawing order allows. Shapes are given as outlines of convex or
// star-shaped polygons in screen pixels.
class ShapePainter {
  public:
    explicit ShapePainter(Painter& painter) : painter_(painter) {}
    ~ShapePainter() { Flush(); }
    ShapePainter(const ShapePainter&) = delete;
    ShapePainter& operator=(const ShapePainter&) = delete;

    Painter& painter() { return painter_; }
    void SetBlend(BlendMode blend);
    // A polygon filled as a fan around `center`.
    void Fan(std::span<const Vec2> outline, Vec2 center, Color color);
    void Fill(std::span<const Vec2> outline, Color color);
    // A band of the given width inside a closed outline.
    void Outline(std::span<const Vec2> outline, float width, Color color);
    // A band between two closed outlines with the same number of points.
    void Band(std::span<const Vec2> outer, std::span<const Vec2> inner, Color outerColor,
              Color innerColor);
    void Quad(const std::array<Vec2, 4>& corners, Color color);
    void Rectangle(const Rect& r, Color color);
    void Triangle(Vec2 p, Vec2 q, Vec2 r, Color color);
    void Triangle(const Vertex& p, const Vertex& q, const Vertex& r);
    // A polyline with widths and colours changing along it.
    void Polyline(std::span<const Vec2> points, float startWidth, float endWidth, Color startColor,
                  Color endColor, bool loop);
    void Text(std::string_view utf8, const Rect& box, const TextStyle& style);
    // A picture, or where it cannot be drawn a magenta placeholder crossed
    // in black over the same place.
    void Image(const ImageDraw& image);
    void SetClip(const std::optional<Rect>& box);
    void PostProcess(Color tint, float vignette);
    void Flush();

  private:
    Painter& painter_;
    std::vector<Vertex> vertices_;
    BlendMode blend_ = BlendMode::Alpha;
};

// Multiplies two colours component by component.
inline Color Tint(Color c, Color t) {
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

}  // namespace vb
