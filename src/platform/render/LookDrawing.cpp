/*
 * Draws a look by turning its picture and parts into outlines in look units, cutting them to the
 * filled share if there is one, and only then mapping them to screen pixels for the ShapePainter.
 * DrawLook picks the path from the material's shader name and works out one fill region that the
 * picture and the parts share. Half-plane cuts go through ClipHalfPlane and radial ones through
 * RadialSweep. The painter's blend mode is shared state: code that switches it to Additive puts it
 * back to Alpha before it returns.
 */
#include "platform/render/LookDrawing.hpp"

namespace vb {
namespace {

std::vector<Vec2> Transformed(std::span<const Vec2> pts, const Affine2D& m) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (const Vec2& p : pts) out.push_back(m.Apply(p));
    return out;
}

// Averages the corners, which lies inside any convex outline; an empty outline gives (0, 0)
// instead of a division by zero.
Vec2 Centroid(std::span<const Vec2> pts) {
    Vec2 sum{};
    for (const Vec2& p : pts) sum += p;
    return pts.empty() ? sum : sum / static_cast<float>(pts.size());
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Distance from `center` along `dir` to the far edge of the polygon.
float RayReach(std::span<const Vec2> polygon, Vec2 center, Vec2 dir) {
    float best = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        const Vec2 e = q - p;
        const float den = Cross(dir, e);
        // The ray runs along this edge or the edge has no length, so there is no single crossing;
        // its neighbours supply the hit.
        if (std::fabs(den) < 1e-9f) continue;
        const Vec2 w = p - center;
        const float t = Cross(w, e) / den;
        const float s = Cross(w, dir) / den;
        // The slack on s keeps a ray that goes exactly through a corner from slipping between the
        // two edges that meet there.
        if (t >= 0 && s >= -1e-5f && s <= 1 + 1e-5f) best = std::max(best, t);
    }
    return best;
}

// What a fill leaves visible, in look units. Only the fields of the chosen kind are set; the
// others keep their defaults.
struct FillRegion {
    bool radial = false;
    Vec2 center{};
    // Degrees, counterclockwise from the +x axis; a negative sweep runs clockwise.
    float from = 0, sweep = 360;  // radial
    // A point on the cutting line, and the direction from it towards the side that stays.
    Vec2 point{}, keep{};         // linear
};

// Places the cut from the bounds of the whole look, not of one part, so that all parts are cut by
// the same line or angle.
FillRegion RegionOf(const LookFill& fill, const Rect& bounds) {
    FillRegion r;
    const float amount = Mathf::Clamp01(fill.amount);
    if (fill.method == FillMethod::Radial360) {
        r.radial = true;
        r.center = bounds.Center();
        // Indexed by origin: bottom, right, top, left. Origin 2, clockwise, with amount 0.25
        // starts at 90 and sweeps -90 degrees, which leaves the top right quarter.
        static constexpr float kOrigins[] = {-90.0f, 0.0f, 90.0f, 180.0f};
        r.from = kOrigins[std::clamp(fill.origin, 0, 3)];
        r.sweep = (fill.clockwise ? -360.0f : 360.0f) * amount;
    } else if (fill.method == FillMethod::Horizontal) {
        const bool fromLeft = fill.origin == 0;
        // With bounds from x = 0 to 2 and amount 0.25, filling from the left cuts at 0.5 and keeps
        // what is left of it; from the right it cuts at 1.5 and keeps what is right of it. The y
        // of the point has no effect, since keep has no y.
        r.point = {fromLeft ? bounds.min.x + bounds.Width() * amount
                            : bounds.max.x - bounds.Width() * amount,
                   0};
        r.keep = {fromLeft ? -1.0f : 1.0f, 0};
    } else {
        const bool fromBottom = fill.origin == 0;
        r.point = {0, fromBottom ? bounds.min.y + bounds.Height() * amount
                                 : bounds.max.y - bounds.Height() * amount};
        r.keep = {0, fromBottom ? -1.0f : 1.0f};
    }
    return r;
}

// Cuts in look units and transforms afterwards, so the cut turns and scales with the look.
// Outlines are drawn on uncut parts only.
void DrawPart(ShapePainter& painter, const LookPart& part, const Affine2D& m, Color tint,
              const FillRegion* region) {
    const Color fill = Tint(part.fill, tint);
    const std::vector<Vec2> outer = PartOutline(part);
    const std::vector<Vec2> second = PartSecondOutline(part);
    if (region && region->radial) {
        // An empty sweep would still yield points, because RadialSweep takes at least two steps,
        // and so triangles without area.
        if (std::fabs(region->sweep) < 1e-3f) return;
        const std::vector<Vec2> o =
            Transformed(RadialSweep(outer, region->center, region->from, region->sweep), m);
        if (part.shape == LookShape::Ring) {
            const std::vector<Vec2> i =
                Transformed(RadialSweep(second, region->center, region->from, region->sweep), m);
            // Open band: drop the closing segment.
            for (std::size_t k = 0; k + 1 < std::min(o.size(), i.size()); ++k) {
                painter.Triangle(o[k], o[k + 1], i[k + 1], fill);
                painter.Triangle(o[k], i[k + 1], i[k], fill);
            }
            return;
        }
        const Vec2 c = m.Apply(region->center);
        // The fan turns around the fill's center, not the part's own, because the swept points
        // were measured from there.
        for (std::size_t k = 0; k + 1 < o.size(); ++k) painter.Triangle(c, o[k], o[k + 1], fill);
        return;
    }
    if (region) {
        const std::vector<Vec2> clipped = ClipHalfPlane(outer, region->point, region->keep);
        // Fewer than three points means that the part lies on the dropped side or only touches the
        // line.
        if (clipped.size() < 3) return;
        const std::vector<Vec2> pts = Transformed(clipped, m);
        // The part's offset may have been cut away, so the fan takes its center from the points
        // that are left.
        painter.Fan(pts, Centroid(pts), fill);
        return;
    }
    const std::vector<Vec2> pts = Transformed(outer, m);
    if (part.shape == LookShape::Ring) {
        const std::vector<Vec2> hole = Transformed(second, m);
        painter.Band(pts, hole, fill, fill);
        if (part.outline) {
            const Color line = Tint(*part.outline, tint);
            const float w = part.outlineWidth * m.ScaleY();
            painter.Outline(pts, w, line);
        }
        return;
    }
    painter.Fan(pts, m.Apply(part.offset), fill);
    if (!second.empty()) {
        const std::vector<Vec2> bar = Transformed(second, m);
        painter.Fan(bar, m.Apply(part.offset), fill);
    }
    if (part.outline) {
        const Color line = Tint(*part.outline, tint);
        // The width scales with the look but stays at least one pixel, so that a small look does
        // not lose its line.
        const float w = std::max(1.0f, part.outlineWidth * m.ScaleY());
        painter.Outline(pts, w, line);
        if (!second.empty()) painter.Outline(Transformed(second, m), w, line);
    }
}

// Rounds to whole pixels and keeps the size between 1 and 4096, so that a tiny picture still has a
// size and a huge one stays bounded.
int Pixels(float length) {
    return std::clamp(static_cast<int>(std::lround(length)), 1, 4096);
}

// The picture of a drawn look; a fill region cuts it like a shape.
void DrawImage(ShapePainter& painter, const LookImage& image, const Affine2D& m, Color tint,
               BlendMode blend, const FillRegion* region) {
    // The height is negative because v runs down the picture while y runs up. The inverse of this
    // map gives the uv of any point that a cut creates.
    const Affine2D toLook = Affine2D::TRS(image.At({0, 0}), image.rotation,
                                          {image.size.x, -image.size.y});  // uv to look units
    ImageDraw draw;
    draw.file = image.file;
    draw.frame = image.frame;
    draw.cellAspect = image.CellAspect();
    // Measured over the whole frame even when only a part is drawn, so the raster size does not
    // change as a fill grows or shrinks.
    draw.pixelsWide = Pixels((m * toLook).ScaleX());
    draw.pixelsHigh = Pixels((m * toLook).ScaleY());
    draw.tint = Tint(image.tint, tint);
    draw.blend = blend;
    std::vector<ImageVertex> vertices;
    const auto vertex = [&](Vec2 look) {
        return ImageVertex{m.Apply(look), toLook.Inverse().Apply(look)};
    };
    if (!region) {
        // The corner order is the one ImageDraw asks for when quad is true.
        for (const Vec2 uv : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}})
            vertices.push_back({m.Apply(image.At(uv)), uv});
    } else {
        std::vector<Vec2> outline;
        for (const Vec2 uv : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}})
            outline.push_back(image.At(uv));
        draw.quad = false;
        if (region->radial) {
            if (std::fabs(region->sweep) < 1e-3f) return;
            const std::vector<Vec2> edge =
                RadialSweep(outline, region->center, region->from, region->sweep);
            // One triangle per step, written out as three vertices: a sweep of 90 degrees has 30
            // steps and gives 90 vertices.
            for (std::size_t k = 0; k + 1 < edge.size(); ++k)
                for (const Vec2 p : {region->center, edge[k], edge[k + 1]})
                    vertices.push_back(vertex(p));
        } else {
            const std::vector<Vec2> kept = ClipHalfPlane(outline, region->point, region->keep);
            if (kept.size() < 3) return;
            // A rectangle cut by a line stays convex, so a fan from its first corner covers it.
            for (std::size_t k = 1; k + 1 < kept.size(); ++k)
                for (const Vec2 p : {kept[0], kept[k], kept[k + 1]}) vertices.push_back(vertex(p));
        }
    }
    // Only a view of the local vector, so it is set after the last push_back, which could move the
    // data, and used before the vector goes away.
    draw.vertices = vertices;
    painter.Image(draw);
}

void DrawLabel(ShapePainter& painter, const SpriteLook& look, const Affine2D& m, Color tint) {
    if (look.label.empty()) return;
    // labelSize is a share of the look's height: 0.5 on a look 2 units high at 10 pixels per unit
    // gives 10 pixels. Labels under 6 pixels are left out.
    const float px = look.labelSize * look.bounds.Height() * m.ScaleY();
    if (px < 6.0f) return;
    // A labelled look without a picture must have at least one part, since the label then sits on
    // the first one.
    const Vec2 c = m.Apply(look.image ? look.image->offset : look.parts.front().offset);
    TextStyle style;
    style.pixelSize = px;
    style.bold = true;
    style.color = Tint(look.labelColor, tint);
    style.wrap = false;
    // The box is centred on that point and is two text sizes wide per unit of label length,
    // leaving room for a single line.
    const Vec2 half{px * static_cast<float>(look.label.size()), px};
    painter.Text(look.label, Rect{c - half, c + half}, style);
}

void DrawShockWave(ShapePainter& painter, const SpriteLook& look, const Affine2D& m, Color tint,
                   const Material& material) {
    const float v = material.GetFloat("_WaveDistanceFromCenter");
    // The wave exists strictly between 0 and 1. A material without the float reads as 0 and draws
    // nothing.
    if (v <= 0.0f || v >= 1.0f) return;
    const Vec2 half = look.bounds.Size() * 0.5f;
    // Half the diagonal, so the wave gets to the corners as v nears 1. For half sizes 3 and 4 the
    // reach is 5; v = 0.5 then puts the ring at 2.5, with edges at 2.65 and 2.35 and the dark rim
    // ending at 2.125.
    const float reach = half.Length();
    const float r = v * reach, band = reach * 0.03f;
    const Vec2 c = look.bounds.Center();
    std::vector<Vec2> outer, inner, rim;
    for (int i = 0; i < 48; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 48.0f;
        const Vec2 d{std::cos(a), std::sin(a)};
        outer.push_back(m.Apply(c + d * (r + band)));
        inner.push_back(m.Apply(c + d * std::max(r - band, 0.0f)));
        rim.push_back(m.Apply(c + d * std::max(r - band * 2.5f, 0.0f)));
    }
    Color bright = Tint(Color{1, 1, 1, 0.55f * (1.0f - v)}, tint);
    // The same colour with no alpha, so the ring fades out without changing hue on the way.
    Color clear = bright;
    clear.a = 0;
    painter.SetBlend(BlendMode::Additive);
    painter.Band(outer, inner, clear, bright);
    painter.SetBlend(BlendMode::Alpha);
    // A darker edge inside the bright one reads as the air bending.
    painter.Band(inner, rim, Color{0, 0, 0, 0.25f * (1.0f - v)}, Color{0, 0, 0, 0});
}

void DrawScroll(ShapePainter& painter, const SpriteLook& look, const Affine2D& m,
                const Material& material) {
    const Rect b = look.bounds;
    // One stripe and one gap. The lower limit keeps the loop below advancing when the look has no
    // height.
    const float period = std::max(b.Height() * 0.5f, 0.05f);
    const float shift =
        (material.MainTextureOffset().x - std::floor(material.MainTextureOffset().x)) * b.Width();
    // Starts up to one period left of the bounds, so that a stripe entering at the edge is drawn
    // in part. With x from 0 to 2, period 1 and shift 0.5, the starts are -0.5, 0.5 and 1.5, and
    // the first has no width left inside.
    for (float x = b.min.x - period + std::fmod(shift, period); x < b.max.x; x += period) {
        const float x0 = std::max(x, b.min.x), x1 = std::min(x + period * 0.5f, b.max.x);
        if (x1 <= x0) continue;
        painter.Quad({m.Apply({x0, b.min.y}), m.Apply({x1, b.min.y}), m.Apply({x1, b.max.y}),
                      m.Apply({x0, b.max.y})},
                     Color{1, 1, 1, 0.10f});
    }
}

}  // namespace

// Walks the closed outline once, keeping corners on the kept side and adding a point where an edge
// crosses the line. The order of the points is preserved, and a corner exactly on the line can
// appear twice.
std::vector<Vec2> ClipHalfPlane(std::span<const Vec2> polygon, Vec2 point, Vec2 keep) {
    std::vector<Vec2> out;
    const auto side = [&](Vec2 p) { return Vec2::Dot(p - point, keep); };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        const float sp = side(p), sq = side(q);
        if (sp >= 0) out.push_back(p);
        // The signs differ, so the divisor is not zero. Distances 1 and -3 put the new point a
        // quarter of the way along; the length of keep cancels out.
        if ((sp >= 0) != (sq >= 0)) out.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    return out;
}

std::vector<Vec2> RadialSweep(std::span<const Vec2> polygon, Vec2 center, float fromDegrees,
                              float sweepDegrees) {
    std::vector<Vec2> out;
    if (polygon.size() < 3) return out;
    // Steps of at most 3 degrees, both ends included: 360 degrees gives 121 points, the last on
    // top of the first. A corner between two steps is flattened by a short chord.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweepDegrees) / 3.0f)));
    for (int i = 0; i <= steps; ++i) {
        const float a =
            (fromDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(steps)) *
            kDeg2Rad;
        const Vec2 dir{std::cos(a), std::sin(a)};
        out.push_back(center + dir * RayReach(polygon, center, dir));
    }
    return out;
}

void DrawLook(ShapePainter& painter, const SpriteLook& look, const Affine2D& toScreen, Color tint,
              const Material* material, const LookFill* fill, double /*time*/) {
    if (material) tint = Tint(tint, material->color);
    // The wave takes the place of the look: no parts, fill or label are drawn.
    if (material && material->shader == "shockwave") {
        DrawShockWave(painter, look, toScreen, tint, *material);
        return;
    }
    const bool additive = material && material->shader == "additive";
    if (additive) painter.SetBlend(BlendMode::Additive);
    std::optional<FillRegion> region;
    // A full fill makes no region and takes the uncut path, with outlines and label.
    if (fill && fill->amount < 1.0f) region = RegionOf(*fill, look.bounds);
    // At amount 0 the picture and parts are skipped, but scrolling stripes still cover the whole
    // bounds.
    if (!fill || fill->amount > 0.0f) {
        if (look.image)
            DrawImage(painter, *look.image, toScreen, tint,
                      additive ? BlendMode::Additive : BlendMode::Alpha, region ? &*region : nullptr);
        for (const LookPart& part : look.parts)
            DrawPart(painter, part, toScreen, tint, region ? &*region : nullptr);
    }
    if (material && material->shader == "scroll") DrawScroll(painter, look, toScreen, *material);
    if (additive) painter.SetBlend(BlendMode::Alpha);
    if (!region) DrawLabel(painter, look, toScreen, tint);
}

}  // namespace vb
