#include "platform/render/SpriteLook.hpp"

#include <filesystem>
#include <set>

#include "platform/Assets.hpp"
#include "platform/render/LookColor.hpp"

namespace vb {
namespace {

using Json = nlohmann::json;

const std::map<std::string, LookShape, std::less<>>& ShapeNames() {
    static const std::map<std::string, LookShape, std::less<>> names = {
        {"rect", LookShape::Rect},         {"roundrect", LookShape::RoundRect},
        {"circle", LookShape::Circle},     {"capsule", LookShape::Capsule},
        {"triangle", LookShape::Triangle}, {"diamond", LookShape::Diamond},
        {"hexagon", LookShape::Hexagon},   {"star", LookShape::Star},
        {"ring", LookShape::Ring},         {"cross", LookShape::Cross}};
    return names;
}

// Appends steps + 1 points, both ends included: 0 to 90 degrees in 5 steps gives 0, 18, 36, 54, 72
// and 90. `steps` must be above zero because it is a divisor.
void Arc(std::vector<Vec2>& out, Vec2 center, Vec2 radius, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a =
            (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kDeg2Rad;
        out.push_back({center.x + std::cos(a) * radius.x, center.y + std::sin(a) * radius.y});
    }
}

std::vector<Vec2> Ellipse(Vec2 half, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i < steps; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({std::cos(a) * half.x, std::sin(a) * half.y});
    }
    return out;
}

std::vector<Vec2> Box(Vec2 half) {
    return {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
}

// Turns the points about the part's own centre before moving them; the other way round, the
// rotation would swing the offset as well.
std::vector<Vec2> Place(std::vector<Vec2> pts, const LookPart& part) {
    for (Vec2& p : pts) p = p.Rotated(part.rotation) + part.offset;
    return pts;
}

Vec2 ReadVec2(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw AssetError(where + ": expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

float Number(const Json& j, const std::string& where) {
    if (!j.is_number()) throw AssetError(where + ": expected a number");
    return j.get<float>();
}

// Fills in the keys that are present and leaves LookPart's defaults for the others. With
// `topLevel` set, the keys in lookKeys are let through unread, for ReadLook() and Resolve() to
// handle.
LookPart ReadPart(const Json& j, const std::string& where, bool topLevel) {
    LookPart part;
    static const std::set<std::string, std::less<>> lookKeys = {
        "label", "labelColor", "labelSize", "facing", "facingColor", "parts",
        "like",  "pivot",      "comment",   "image",  "frame"};
    for (const auto& [key, value] : j.items()) {
        const std::string at = where + ", " + key;
        if (key == "shape") {
            if (!value.is_string()) throw AssetError(at + ": expected a shape name");
            auto it = ShapeNames().find(value.get<std::string>());
            if (it == ShapeNames().end())
                throw AssetError(at + ": unknown shape \"" + value.get<std::string>() + "\"");
            part.shape = it->second;
        } else if (key == "color") {
            part.fill = ParseLookColor(value, at);
        } else if (key == "size") {
            part.size = ReadVec2(value, at);
        } else if (key == "offset") {
            part.offset = ReadVec2(value, at);
        } else if (key == "rotation") {
            part.rotation = Number(value, at);
        } else if (key == "outline") {
            part.outline = ParseLookColor(value, at);
        } else if (key == "outlineWidth") {
            part.outlineWidth = Number(value, at);
        } else if (key == "thickness") {
            part.thickness = Number(value, at);
        } else if (!(topLevel && lookKeys.contains(key)) && key != "comment") {
            throw AssetError(where + ": unknown key \"" + key + "\"");
        }
    }
    return part;
}

Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The look's own keys with those of the looks it is "like" underneath.
Json Resolve(const Json& all, const std::string& name, const std::string& fileName,
             std::set<std::string>& visiting) {
    const std::string where = fileName + ": sprite \"" + name + "\"";
    if (!all.contains(name)) throw AssetError(where + " is not defined");
    const Json& j = all[name];
    if (!j.is_object()) throw AssetError(where + ": expected an object");
    if (!j.contains("like")) return j;
    if (!j["like"].is_string()) throw AssetError(where + ", like: expected a sprite name");
    const std::string base = j["like"].get<std::string>();
    // `visiting` holds the chain being followed. If a is like b and b is like a, the walk inserts
    // a, then b, and fails on the second a, which ends what would be endless recursion.
    if (!visiting.insert(name).second) throw AssetError(where + ": \"like\" goes round in a loop");
    if (!all.contains(base)) throw AssetError(where + ", like: no sprite named \"" + base + "\"");
    Json merged = Resolve(all, base, fileName, visiting);
    // Own keys replace the base's values whole: a "parts" list here takes the place of the
    // inherited one and is not appended to it. "like" is dropped, so the merged look no longer
    // refers to a base.
    for (const auto& [key, value] : j.items())
        if (key != "like") merged[key] = value;
    visiting.erase(name);
    return merged;
}

// An art file's name as a look gives it: a relative path that stays inside assets/art/.
std::string ReadImageFile(const Json& j, const std::string& where) {
    if (!j.is_string() || j.get<std::string>().empty())
        throw AssetError(where + ": expected a file under assets/art/");
    const std::string file = j.get<std::string>();
    const std::filesystem::path path(file);
    // A backslash is a separator on Windows but an ordinary character elsewhere, where "..\x"
    // would count as one step and pass the check below.
    if (path.is_absolute() || file.find('\\') != std::string::npos)
        throw AssetError(where + ": \"" + file + "\" must be a path under assets/art/");
    // Whole steps are compared, so "a..b.png" is accepted, while "a/../b.png" is refused even
    // though it would end up inside the folder.
    for (const auto& step : path)
        if (step == "..") throw AssetError(where + ": \"" + file + "\" leaves assets/art/");
    return file;
}

// The body's size, offset, rotation and colour are reused for the image, the colour becoming its
// tint. Shape keys are looked for in the JSON because `body` no longer shows whether a value was
// given or is a default.
LookImage ReadImage(const Json& j, const LookPart& body, const std::string& where) {
    for (const char* shapeOnly : {"shape", "outline", "outlineWidth", "thickness", "facing"})
        if (j.contains(shapeOnly))
            throw AssetError(where + ", " + shapeOnly + ": a look with an image has no shape");
    LookImage image;
    image.file = ReadImageFile(j["image"], where + ", image");
    if (j.contains("frame")) {
        if (!j["frame"].is_number_integer() || j["frame"].get<int>() < 0)
            throw AssetError(where + ", frame: expected a frame number from 0");
        image.frame = j["frame"].get<int>();
    }
    if (body.size.x <= 0 || body.size.y <= 0)
        throw AssetError(where + ", size: an image needs a width and a height");
    image.size = body.size;
    image.offset = body.offset;
    image.rotation = body.rotation;
    image.tint = body.fill;
    return image;
}

SpriteLook ReadLook(const std::string& name, const Json& j, const std::string& where) {
    SpriteLook look;
    look.name = name;
    // Read for image looks too, since it carries the placement and tint that ReadImage() takes
    // over. It joins the parts only when there is no image.
    LookPart body = ReadPart(j, where, true);
    if (j.contains("image"))
        look.image = ReadImage(j, body, where);
    else if (j.contains("frame"))
        throw AssetError(where + ", frame: only a look with an image has frames");
    else
        look.parts.push_back(body);
    if (j.contains("parts")) {
        if (!j["parts"].is_array()) throw AssetError(where + ", parts: expected a list");
        for (std::size_t i = 0; i < j["parts"].size(); ++i) {
            const Json& p = j["parts"][i];
            // Messages count parts from 1, leaving out the body.
            const std::string at = where + ", part " + std::to_string(i + 1);
            if (!p.is_object()) throw AssetError(at + ": expected an object");
            look.parts.push_back(ReadPart(p, at, false));
        }
    }
    if (j.value("facing", false)) {
        // A nose on the +x side: the look faces right until flipX mirrors it.
        LookPart nose;
        // The triangle's tip points to +y, so turning it by -90 degrees aims it at +x; size.x is
        // therefore the nose's height on screen and size.y its length.
        nose.shape = LookShape::Triangle;
        const float len = std::max(0.12f, body.size.x * 0.22f);
        nose.size = {body.size.y * 0.38f, len};
        nose.rotation = -90.0f;
        // A 1.0 by 0.5 body gets a nose 0.22 long centred 0.577 to the right, reaching from 0.467
        // to 0.687. It overlaps the body's edge at 0.5 a little, which leaves no gap.
        nose.offset = body.offset + Vec2{body.size.x * 0.5f + len * 0.35f, 0.0f};
        // The colour comes from "facingColor", else the body's outline, else the fill at 55%
        // brightness with its alpha kept.
        nose.fill = j.contains("facingColor")
                        ? ParseLookColor(j["facingColor"], where + ", facingColor")
                        : body.outline.value_or(Darker(body.fill, 0.55f));
        look.parts.push_back(nose);
    }
    if (j.contains("label")) {
        if (!j["label"].is_string()) throw AssetError(where + ", label: expected text");
        look.label = j["label"].get<std::string>();
    }
    if (j.contains("labelColor"))
        look.labelColor = ParseLookColor(j["labelColor"], where + ", labelColor");
    if (j.contains("labelSize")) look.labelSize = Number(j["labelSize"], where + ", labelSize");
    // Must come after the nose is added and before the bounds are measured, so that both include
    // the shift.
    if (j.contains("pivot")) {
        // The look is drawn so that this point sits on the object's position.
        const Vec2 pivot = ReadVec2(j["pivot"], where + ", pivot");
        for (LookPart& p : look.parts) p.offset -= pivot;
        if (look.image) look.image->offset -= pivot;
    }

    bool first = true;
    const auto grow = [&](Vec2 q) {
        // The first point sets both corners. Growing from a zero box would pull the origin into
        // the bounds of a look that lies wholly to one side.
        if (first) look.bounds = {q, q};
        first = false;
        look.bounds.min = {std::min(look.bounds.min.x, q.x), std::min(look.bounds.min.y, q.y)};
        look.bounds.max = {std::max(look.bounds.max.x, q.x), std::max(look.bounds.max.y, q.y)};
    };
    // All four corners are needed, since a rotated image can have its extremes at any of them.
    if (look.image)
        for (const Vec2 uv : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}})
            grow(look.image->At(uv));
    for (const LookPart& p : look.parts)
        for (const Vec2& q : PartOutline(p)) grow(q);
    return look;
}

}  // namespace

// Maps image coordinates, with (0, 0) at the top left and v running down, to look units with y up.
// For a 2 by 1 image, (1, 0) lands on (1, 0.5) before rotation and offset.
Vec2 LookImage::At(Vec2 uv) const {
    const Vec2 local{(uv.x - 0.5f) * size.x, (0.5f - uv.y) * size.y};
    return local.Rotated(rotation) + offset;
}

// Gives the part's edge as a closed loop without repeating the first point, already rotated and
// offset. For positive sizes the points run counter-clockwise with y up.
std::vector<Vec2> PartOutline(const LookPart& part) {
    const Vec2 h = part.size * 0.5f;
    switch (part.shape) {
        case LookShape::Rect:
            return Place(Box(h), part);
        case LookShape::RoundRect: {
            // The corner radius is 30% of half the shorter side, 0.15 for a 2 by 1 part. The
            // straight edges come from joining the end of one arc to the start of the next.
            const float r = std::min(h.x, h.y) * 0.3f;
            std::vector<Vec2> pts;
            Arc(pts, {h.x - r, -h.y + r}, {r, r}, -90, 0, 5);
            Arc(pts, {h.x - r, h.y - r}, {r, r}, 0, 90, 5);
            Arc(pts, {-h.x + r, h.y - r}, {r, r}, 90, 180, 5);
            Arc(pts, {-h.x + r, -h.y + r}, {r, r}, 180, 270, 5);
            return Place(pts, part);
        }
        case LookShape::Circle:
        // For a ring this is the outer edge; PartSecondOutline() gives the inner one.
        case LookShape::Ring:
            return Place(Ellipse(h, 32), part);
        case LookShape::Capsule: {
            std::vector<Vec2> pts;
            // The caps sit at the ends of the longer axis: a 2 by 1 part gets radius 0.5 around x
            // = 0.5 and x = -0.5. With equal sides both centres meet at the middle and the capsule
            // is a circle.
            if (h.x >= h.y) {
                const float r = h.y;
                Arc(pts, {h.x - r, 0}, {r, r}, -90, 90, 10);
                Arc(pts, {-h.x + r, 0}, {r, r}, 90, 270, 10);
            } else {
                const float r = h.x;
                Arc(pts, {0, h.y - r}, {r, r}, 0, 180, 10);
                Arc(pts, {0, -h.y + r}, {r, r}, 180, 360, 10);
            }
            return Place(pts, part);
        }
        case LookShape::Triangle:
            return Place({{-h.x, -h.y}, {h.x, -h.y}, {0, h.y}}, part);
        case LookShape::Diamond:
            return Place({{0, -h.y}, {h.x, 0}, {0, h.y}, {-h.x, 0}}, part);
        case LookShape::Hexagon: {
            std::vector<Vec2> pts;
            for (int i = 0; i < 6; ++i) {
                // The first corner points straight up, so the side corners reach cos 30, about
                // 0.87, of the half width; the hexagon is narrower than size.x.
                const float a = (90.0f + 60.0f * static_cast<float>(i)) * kDeg2Rad;
                pts.push_back({std::cos(a) * h.x, std::sin(a) * h.y});
            }
            return Place(pts, part);
        }
        case LookShape::Star: {
            std::vector<Vec2> pts;
            for (int i = 0; i < 10; ++i) {
                const float a = (90.0f + 36.0f * static_cast<float>(i)) * kDeg2Rad;
                // Ten points 36 degrees apart alternate between tips and notches at 45% of the
                // reach, giving five tips with the first at the top.
                const float k = i % 2 == 0 ? 1.0f : 0.45f;
                pts.push_back({std::cos(a) * h.x * k, std::sin(a) * h.y * k});
            }
            return Place(pts, part);
        }
        case LookShape::Cross: {
            // Half the bar's thickness, as Box() takes half sizes: a 1 by 1 cross with thickness
            // 0.2 gets a bar 0.2 high. This is the horizontal bar; PartSecondOutline() adds the
            // upright one.
            const float t = std::min(part.size.x, part.size.y) * part.thickness * 0.5f;
            return Place(Box({h.x, t}), part);
        }
    }
    return {};
}

// Returns the ring's inner edge or the cross's upright bar, and an empty list for other shapes.
// Here t is the full thickness, hence the halving for the bar.
std::vector<Vec2> PartSecondOutline(const LookPart& part) {
    const Vec2 h = part.size * 0.5f;
    const float t = std::min(part.size.x, part.size.y) * part.thickness;
    if (part.shape == LookShape::Ring)
        return Place(Ellipse({std::max(h.x - t, 0.0f), std::max(h.y - t, 0.0f)}, 32), part);
    if (part.shape == LookShape::Cross) return Place(Box({t * 0.5f, h.y}), part);
    return {};
}

SpriteLibrary::SpriteLibrary(const nlohmann::json& doc, const std::string& fileName) {
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object())
        throw AssetError(fileName + ": expected {\"sprites\": {name: look}}");
    const Json& all = doc["sprites"];
    for (const auto& [name, _] : all.items()) {
        // Each name is resolved from the raw document with a fresh chain, so a look may be "like"
        // one defined further down.
        std::set<std::string> visiting;
        const Json j = Resolve(all, name, fileName, visiting);
        looks_.emplace(name, ReadLook(name, j, fileName + ": sprite \"" + name + "\""));
    }
}

SpriteLibrary SpriteLibrary::Load() {
    constexpr const char* kFile = "sprites.json";
    // Without the file the library is empty and Find() returns null for every name.
    if (!Assets::Exists(kFile)) return {};
    return SpriteLibrary(Assets::ReadJson(kFile), kFile);
}

const SpriteLook* SpriteLibrary::Find(std::string_view name) const {
    if (!standIns_.empty())
        if (auto s = standIns_.find(name); s != standIns_.end()) name = s->second;
    auto it = looks_.find(name);
    return it == looks_.end() ? nullptr : &it->second;
}

void SpriteLibrary::SetPalette(std::string_view palette) {
    palette_ = std::string(palette);
    standIns_.clear();
    if (palette_.empty()) return;
    const std::string suffix = kPaletteMark + palette_;
    for (const auto& [name, _] : looks_)
        if (name.size() > suffix.size() && name.ends_with(suffix))
            standIns_.emplace(name.substr(0, name.size() - suffix.size()), name);
}

const SpriteLook& SpriteLibrary::Missing() {
    // Built once, on the first call, through the same ReadLook() as looks from the file, so it has
    // measured bounds too.
    static const SpriteLook missing = [] {
        const Json j = {{"shape", "diamond"},
                        {"color", "#ff00ff"},
                        {"size", {0.6, 0.6}},
                        {"outline", "#000000"},
                        {"label", "?"}};
        return ReadLook("(missing)", j, "(missing look)");
    }();
    return missing;
}

// Palette variants are listed under their full names, whichever palette is set.
std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : looks_) out.push_back(name);
    return out;
}

}  // namespace vb
