#pragma once
// Video clips (assets/videos/NAME.json): a timed list of full-screen cards
// drawn in a frame of `frame` units (1280 x 720 unless given; the origin is
// its middle, y up), with music from the sound recipes:
//
//   {"length": 9, "music": "music/0",
//    "cards": [{"start": 0, "end": 3, "background": "#0b0c12", "fade": 0.4,
//               "items": [{"key": "video.intro.night", "position": [0, 40],
//                          "size": 56, "color": "#f2b33d", "bold": true},
//                         {"shape": "circle", "position": [-500, -200],
//                          "to": [500, -200], "size": [80, 80], "easing": "easeInOut",
//                          "color": "#ffd23f", "toColor": "#ff6f00"}]}]}
//
// A card shows from `start` to `end` seconds, fading in from black and out
// to black over `fade` seconds. Its items are texts (a locale key, so a clip
// speaks the selected language; `box` is the text's box) and shapes ("rect",
// "circle", "triangle") that move from `position` to `to`, and may grow
// (`toSize`), turn (`rotation` to `toRotation`, degrees) and change colour
// over the card. A "sprite" item shows a look of sprites.json (drawn art)
// stretched over its size, and moves, grows, turns and tints as a shape does.
// Where a video differs by language beyond its texts, each
// language has its own clip, and `"locale": "pt-BR"` pins its texts to that
// table whatever language the game is in (a clip made in one language).
// Anything malformed is refused naming the file.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Fields.hpp"
#include "platform/Math.hpp"

namespace vb {

enum class VideoEasing { Linear, EaseIn, EaseOut, EaseInOut };

struct VideoItem {
    std::string key;    // a text's locale key; empty for a shape
    std::string shape;  // "rect", "circle" or "triangle" for a shape
    std::string sprite;  // a look to show, for a picture
    Vec2 from{}, to{};
    Vec2 size{100, 100}, toSize{100, 100};
    float rotation = 0, toRotation = 0;
    Color color = Color::White(), toColor = Color::White();
    float fontSize = 48;
    bool bold = false;
    Vec2 box{1200, 160};
    VideoEasing easing = VideoEasing::Linear;
};

struct VideoCard {
    float start = 0, end = 0, fade = 0;
    Color background = Color::Black();
    std::vector<VideoItem> items;
};

struct VideoClipData {
    std::string name;
    float length = 0;
    Vec2 frame{1280, 720};
    std::string music;   // a sound recipe, or empty
    std::string locale;  // the table its texts come from; empty: the selected one
    std::vector<VideoCard> cards;

    // Throws AssetError naming `file`.
    static VideoClipData Parse(const nlohmann::json& j, const std::string& file);
};

// How far an item is along its card, eased, 0 to 1.
float VideoEase(VideoEasing easing, float t);

// A clip by name, as scenes give it: "Intro" is assets/videos/Intro.json.
struct VideoClip {
    std::string name;
    std::shared_ptr<const VideoClipData> data;

    // Throws AssetError for a missing or malformed clip.
    static VideoClip Load(const std::string& name);
    explicit operator bool() const { return data != nullptr; }
};

template <>
struct FieldTraits<VideoClip> {
    static void Read(const Json& j, VideoClip& v, FieldReader& r);
    static Json Write(const VideoClip& v) { return v.name.empty() ? Json() : Json(v.name); }
};

}  // namespace vb
