/*
 * Turns shapes into triangles collected in one vertex list, and hands the list to the backend when
 * the next thing cannot join it. A change of blend mode, text, pictures, a new clip box and
 * post-processing all flush first, so that things land on the screen in the order of the calls.
 * The second half is the backend's default post-processing, which draws its tint and rim through a
 * ShapePainter of its own.
 */
#include "platform/render/Painter.hpp"

namespace vb {
namespace {

// Sums the cross products of neighbouring corners. Positive means counterclockwise with y up: the
// square (0,0), (1,0), (1,1), (0,1) gives 1, and the same points reversed give -1.
float SignedArea(std::span<const Vec2> pts) {
    float area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

Vec2 Centroid(std::span<const Vec2> pts) {
    Vec2 sum{};
    for (const Vec2& p : pts) sum += p;
    return pts.empty() ? sum : sum / static_cast<float>(pts.size());
}

}  // namespace

// Waiting triangles belong to the old mode and must go out before it changes. Setting the same
// mode again returns early and keeps the batch whole.
void ShapePainter::SetBlend(BlendMode blend) {
    if (blend == blend_) return;
    Flush();
    blend_ = blend;
}

void ShapePainter::Triangle(const Vertex& p, const Vertex& q, const Vertex& r) {
    vertices_.push_back(p);
    vertices_.push_back(q);
    vertices_.push_back(r);
}

void ShapePainter::Triangle(Vec2 p, Vec2 q, Vec2 r, Color color) {
    Triangle({p, color}, {q, color}, {r, color});
}

// Makes one triangle per edge, the closing edge included. The center must see every edge directly,
// or triangles overlap and translucent colours show twice.
void ShapePainter::Fan(std::span<const Vec2> outline, Vec2 center, Color color) {
    if (outline.size() < 3 || color.a <= 0) return;
    for (std::size_t i = 0; i < outline.size(); ++i)
        Triangle(center, outline[i], outline[(i + 1) % outline.size()], color);
}

// The average of the corners suits convex outlines; for others, Fan with a chosen center is the
// one to use.
void ShapePainter::Fill(std::span<const Vec2> outline, Color color) {
    Fan(outline, Centroid(outline), color);
}

// The corners must go round the shape, either way, since it is split along the diagonal from the
// first to the third.
void ShapePainter::Quad(const std::array<Vec2, 4>& q, Color color) {
    if (color.a <= 0) return;
    Triangle(q[0], q[1], q[2], color);
    Triangle(q[0], q[2], q[3], color);
}

void ShapePainter::Rectangle(const Rect& r, Color color) {
    Quad({r.min, Vec2{r.max.x, r.min.y}, r.max, Vec2{r.min.x, r.max.y}}, color);
}

void ShapePainter::Band(std::span<const Vec2> outer, std::span<const Vec2> inner, Color outerColor,
                        Color innerColor) {
    // Points pair up by index, and extra points of the longer outline are ignored. The last pair
    // joins the first, so this cannot draw an open band.
    const std::size_t n = std::min(outer.size(), inner.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        Triangle({outer[i], outerColor}, {outer[j], outerColor}, {inner[j], innerColor});
        Triangle({outer[i], outerColor}, {inner[j], innerColor}, {inner[i], innerColor});
    }
}

void ShapePainter::Outline(std::span<const Vec2> outline, float width, Color color) {
    const std::size_t n = outline.size();
    if (n < 3 || width <= 0 || color.a <= 0) return;
    // Inward normals depend on which way round the points go.
    const float turn = SignedArea(outline) >= 0 ? 1.0f : -1.0f;
    std::vector<Vec2> inner(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = outline[(i + n - 1) % n], p = outline[i], next = outline[(i + 1) % n];
        const Vec2 e0 = (p - prev).Normalized(), e1 = (next - p).Normalized();
        const Vec2 n0 = Vec2{-e0.y, e0.x} * turn, n1 = Vec2{-e1.y, e1.x} * turn;
        const Vec2 miter = (n0 + n1).Normalized();
        // Dividing by this puts the inner corner a full width from both edges: at a square corner
        // it is 0.707, so a width of 2 moves the point 2.83 along the diagonal. The floor of 0.35
        // limits the move at sharp corners to about 2.9 widths.
        const float along = std::max(Vec2::Dot(miter, n1), 0.35f);
        inner[i] = p + miter * (width / along);
    }
    Band(outline, inner, color, color);
}

void ShapePainter::Polyline(std::span<const Vec2> points, float startWidth, float endWidth,
                            Color startColor, Color endColor, bool loop) {
    const std::size_t n = points.size();
    if (n < 2) return;
    // A loop has one more segment, from the last point back to the first.
    const std::size_t segments = loop ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        // Progress counts segments, not length. Width 4 to 0 over two segments gives half widths
        // 2, 1 and 0 at the three points, however long each segment is.
        const float t0 = static_cast<float>(i) / static_cast<float>(segments);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec2 p = points[i], q = points[(i + 1) % n];
        const Vec2 dir = (q - p).Normalized();
        // Repeated points give no direction to offset the sides from.
        if (dir.SqrLength() == 0) continue;
        const Vec2 side{-dir.y, dir.x};
        const float w0 = Mathf::Lerp(startWidth, endWidth, t0) * 0.5f;
        const float w1 = Mathf::Lerp(startWidth, endWidth, t1) * 0.5f;
        const Color c0 = Color::Lerp(startColor, endColor, t0);
        const Color c1 = Color::Lerp(startColor, endColor, t1);
        // Stretched a little along the line so that joints have no gaps.
        const Vec2 p0 = p - dir * (i > 0 || loop ? w0 : 0), q0 = q;
        const Vertex a{p0 + side * w0, c0}, b{p0 - side * w0, c0};
        const Vertex c{q0 - side * w1, c1}, d{q0 + side * w1, c1};
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
}

// The text goes straight to the backend, so the shapes drawn before it must be sent first to lie
// beneath it.
void ShapePainter::Text(std::string_view utf8, const Rect& box, const TextStyle& style) {
    if (utf8.empty() || style.color.a <= 0) return;
    Flush();
    painter_.Text(utf8, box, style);
}

void ShapePainter::Image(const ImageDraw& image) {
    // A fully transparent or empty picture draws nothing, not even the placeholder.
    if (image.vertices.empty() || image.tint.a <= 0) return;
    Flush();
    if (painter_.Image(image)) return;
    // The placeholder: plain to see, and the same wherever the art is missing.
    const Color magenta{1.0f, 0.0f, 1.0f, image.tint.a};
    const Color black{0.0f, 0.0f, 0.0f, image.tint.a};
    if (image.quad && image.vertices.size() == 4) {
        std::array<Vec2, 4> q;
        for (std::size_t i = 0; i < 4; ++i) q[i] = image.vertices[i].position;
        Quad(q, magenta);
        const float w = std::max(1.5f, (q[2] - q[0]).Length() * 0.06f);
        const Vec2 pair[2][2] = {{q[0], q[2]}, {q[1], q[3]}};
        for (const auto& d : pair) Polyline(std::span<const Vec2>(d, 2), w, w, black, black, false);
        Outline(q, w, black);
    } else {
        // A cut picture has no four corners to cross, so its triangles are just filled; leftover
        // vertices that make no full triangle are ignored.
        for (std::size_t i = 0; i + 2 < image.vertices.size(); i += 3)
            Triangle(image.vertices[i].position, image.vertices[i + 1].position,
                     image.vertices[i + 2].position, magenta);
    }
    Flush();
}

// Triangles collected so far were drawn under the old box and must be sent before it changes.
void ShapePainter::SetClip(const std::optional<Rect>& box) {
    Flush();
    painter_.SetClip(box);
}

void ShapePainter::PostProcess(Color tint, float vignette) {
    Flush();
    painter_.PostProcess(tint, vignette);
}

namespace {
// The rim: clear inside this share of the half-screen, darkest at the outer one.
constexpr float kRimInner = 0.55f, kRimOuter = 1.5f;
}  // namespace

// Measures distance in half-screens, so the rim is an ellipse on a wide screen: the middle of an
// edge is at 1 and gives 0.47 of the vignette, a corner is at 1.41 and gives 0.91. A screen
// without area gives 0.
float Painter::VignetteAt(Vec2 p, Vec2 size, float vignette) {
    const Vec2 half = size * 0.5f;
    if (half.x <= 0 || half.y <= 0) return 0.0f;
    const float d = Vec2{(p.x - half.x) / half.x, (p.y - half.y) / half.y}.Length();
    return Mathf::Clamp01((d - kRimInner) / (kRimOuter - kRimInner)) * Mathf::Clamp01(vignette);
}

void Painter::PostProcess(Color tint, float vignette) {
    // Sends its triangles when it is destroyed at the end of this method. Shapes waiting in
    // another ShapePainter are not seen here, so that one has to flush first.
    ShapePainter painter(*this);
    const Vec2 size = Size();
    painter.Rectangle({{0, 0}, size}, tint);
    const Vec2 c = size * 0.5f;
    constexpr int kSteps = 40;
    std::vector<Vec2> inner, outer;
    for (int i = 0; i < kSteps; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSteps;
        const Vec2 d{std::cos(a), std::sin(a)};
        inner.push_back(c + Vec2{d.x * c.x * kRimInner, d.y * c.y * kRimInner});
        // The outer ring lies past the corners, which are at 1.41, and even the flat sides of its
        // 40 corners stay outside them, so no bit of the screen is left without the rim.
        outer.push_back(c + Vec2{d.x * c.x * kRimOuter, d.y * c.y * kRimOuter});
    }
    const Color dark{0.02f, 0.01f, 0.0f, Mathf::Clamp01(vignette)};
    painter.Band(outer, inner, dark, Color{dark.r, dark.g, dark.b, 0.0f});
}

// The backend gets a view of the list, which is emptied right after the call, so it must use or
// copy the vertices before returning.
void ShapePainter::Flush() {
    if (vertices_.empty()) return;
    painter_.Triangles(vertices_, blend_);
    vertices_.clear();
}

}  // namespace vb
