#pragma once
// Placeholder art: each sprite name has a look in assets/sprites.json,
// made of simple shapes in world units, centred on the object:
//
//   {"sprites": {
//     "cop": {"shape": "capsule", "color": "#3a66d6", "size": [0.8, 1.0],
//             "outline": "#14234d", "label": "C", "facing": true,
//             "parts": [{"shape": "rect", "color": "#ffd23f", "size": [0.3, 0.1],
//                        "offset": [0, 0.3]}]},
//     "cop_dead": {"like": "cop", "color": "#5a6070", "rotation": 90}}}
//
// The first shape comes from the look's own keys, "parts" are drawn over it
// in order. "like" starts from another look and changes the keys given.
// "facing" adds a small nose on the +x side, so a look mirrored by flipX
// shows which way it faces. Shapes: rect, roundrect, circle, capsule,
// triangle (pointing up), diamond, hexagon, star, ring, cross.
// "pivot" names the point of the look, in look units, that sits on the
// object's position and that the object turns and mirrors about (by default
// the look's origin): the hand end of a gun, the hinge of a door.
//
// Drawn art: a look that names an "image" (a file under assets/art/, SVG or
// PNG) shows that picture stretched over its "size", centred on its
// "offset" and turned by its "rotation", instead of a shape:
//
//     "cop_walk_2": {"image": "characters/cop.svg", "frame": 3, "size": [1, 1]}
//
// A sheet is one row of frames, each as tall as the picture and as wide as
// the look's size makes it (a square look, square cells); "frame" counts
// them from 0 at the left. Without "frame" the whole picture is drawn.
// "color" tints it; "parts" are still drawn over it. The backend
// rasterises each picture once at the size it is drawn at and keeps it.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Geometry.hpp"

namespace vb {

enum class LookShape {
    Rect,
    RoundRect,
    Circle,
    Capsule,
    Triangle,
    Diamond,
    Hexagon,
    Star,
    Ring,
    Cross
};

struct LookPart {
    LookShape shape = LookShape::Rect;
    Vec2 size{1, 1};
    Vec2 offset{};
    float rotation = 0.0f;  // degrees, counter-clockwise
    Color fill = Color::White();
    std::optional<Color> outline;
    float outlineWidth = 0.05f;
    float thickness = 0.2f;  // of rings and crosses, as a share of the smaller size
};

// The picture of a drawn look.
struct LookImage {
    std::string file;  // under assets/art/
    int frame = -1;    // a cell of the sheet's row; -1 for the whole picture
    Vec2 size{1, 1};   // in look units
    Vec2 offset{};     // of its centre
    float rotation = 0.0f;
    Color tint = Color::White();

    // Where a point of the picture lands, from (0, 0) at its top-left corner
    // to (1, 1) at its bottom-right, in look units.
    Vec2 At(Vec2 uv) const;
    // The width of a cell over its height.
    float CellAspect() const { return size.y > 0 ? size.x / size.y : 1.0f; }
};

struct SpriteLook {
    std::string name;
    std::optional<LookImage> image;  // drawn under the parts
    std::vector<LookPart> parts;
    std::string label;
    Color labelColor = Color::White();
    float labelSize = 0.45f;  // share of the look's height
    Rect bounds;              // around every part, in look units
};

// The outline of a part in look units, counter-clockwise, offset and turned.
// For a ring it is the outer edge; for a cross, the horizontal bar.
std::vector<Vec2> PartOutline(const LookPart& part);
// The hole of a ring, or the upright bar of a cross; empty for other shapes.
std::vector<Vec2> PartSecondOutline(const LookPart& part);

class SpriteLibrary {
  public:
    SpriteLibrary() = default;
    // Reads {"sprites": {...}}; throws AssetError naming the file, the look and the key.
    SpriteLibrary(const nlohmann::json& doc, const std::string& fileName);
    // assets/sprites.json, or an empty library when there is none.
    static SpriteLibrary Load();

    // The look, or null for a name the file does not have; under a chosen
    // palette, its stand-in when the palette has one.
    const SpriteLook* Find(std::string_view name) const;
    // "" chooses none. A palette no look names changes nothing.
    void SetPalette(std::string_view palette);
    const std::string& Palette() const { return palette_; }
    static constexpr char kPaletteMark = '@';
    // What an unknown name is drawn with.
    static const SpriteLook& Missing();
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, SpriteLook, std::less<>> looks_;
    std::string palette_;
    // The chosen palette's stand-ins: a look's name to its stand-in's.
    std::map<std::string, std::string, std::less<>> standIns_;
};

}  // namespace vb
