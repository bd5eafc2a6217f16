/*
 * Reads a video clip's JSON into checked data and gives the easing curves for its motion. Load
 * finds the file and hands its JSON to Parse, which reads the clip's settings, then the cards, and
 * calls ReadItem for their items. `where` grows on the way down, as in "file card 2 item 0 size",
 * so an AssetError names the exact spot. End values left out take their start values, so an item
 * without them holds still.
 */
#include "platform/video/VideoClip.hpp"

#include <algorithm>

#include "platform/Assets.hpp"
#include "platform/audio/SoundBank.hpp"
#include "platform/render/LookColor.hpp"

namespace vb {
namespace {

Vec2 ReadVec2(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw AssetError(where + ": expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// The fallback is for a missing key alone; a null or a string there is an error.
float ReadNumber(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw AssetError(where + ": \"" + key + "\" is a number");
    return j[key].get<float>();
}

VideoEasing ReadEasing(const Json& j, const std::string& where) {
    const std::string e = j.value("easing", "linear");
    if (e == "linear") return VideoEasing::Linear;
    if (e == "easeIn") return VideoEasing::EaseIn;
    if (e == "easeOut") return VideoEasing::EaseOut;
    if (e == "easeInOut") return VideoEasing::EaseInOut;
    throw AssetError(where + ": easing \"" + e + "\" is not linear, easeIn, easeOut or easeInOut");
}

VideoItem ReadItem(const Json& j, const std::string& where) {
    if (!j.is_object()) throw AssetError(where + ": an item is an object");
    // A misspelt key is an error instead of being silently ignored, so a new item key must be
    // added here too. "comment" is accepted but not read.
    static const std::vector<std::string> known = {
        "key",        "shape", "position", "to",   "size", "toSize", "rotation",
        "toRotation", "color", "toColor",  "bold", "box",  "easing", "comment", "sprite"};
    for (const auto& [k, _] : j.items())
        if (std::find(known.begin(), known.end(), k) == known.end())
            throw AssetError(where + ": unknown key \"" + k + "\"");
    VideoItem item;
    const bool text = j.contains("key");
    // The three tests add up as 0 or 1, so an item with none of these keys fails just like one
    // with two.
    if (int(text) + int(j.contains("shape")) + int(j.contains("sprite")) != 1)
        throw AssetError(where +
                         ": an item is either a text (\"key\"), a \"shape\" or a \"sprite\"");
    if (text) {
        if (!j["key"].is_string() || j["key"].get<std::string>().empty())
            throw AssetError(where + ": \"key\" names a locale entry");
        item.key = j["key"].get<std::string>();
        // For a text "size" is one number, the font size; for a shape or a sprite it is an [x, y]
        // pair.
        item.fontSize = ReadNumber(j, "size", item.fontSize, where);
        if (j.contains("box")) item.box = ReadVec2(j["box"], where + " box");
        item.bold = j.value("bold", false);
    } else {
        if (j.contains("sprite")) {
            if (!j["sprite"].is_string() || j["sprite"].get<std::string>().empty())
                throw AssetError(where + ": \"sprite\" names a look of sprites.json");
            item.sprite = j["sprite"].get<std::string>();
        } else {
            // A value that is not a string becomes empty and fails the next check with the same
            // message.
            item.shape = j["shape"].is_string() ? j["shape"].get<std::string>() : "";
            if (item.shape != "rect" && item.shape != "circle" && item.shape != "triangle")
                throw AssetError(where + ": a shape is \"rect\", \"circle\" or \"triangle\"");
        }
        if (j.contains("size")) item.size = ReadVec2(j["size"], where + " size");
        // Must follow the reading of "size", whose result, given or default, is the fallback.
        item.toSize = j.contains("toSize") ? ReadVec2(j["toSize"], where + " toSize") : item.size;
    }
    if (j.contains("position")) item.from = ReadVec2(j["position"], where + " position");
    item.to = j.contains("to") ? ReadVec2(j["to"], where + " to") : item.from;
    item.rotation = ReadNumber(j, "rotation", 0, where);
    item.toRotation = ReadNumber(j, "toRotation", item.rotation, where);
    if (j.contains("color")) item.color = ParseLookColor(j["color"], where + " color");
    // Falls back to the colour just read, so the order of these two matters.
    item.toColor =
        j.contains("toColor") ? ParseLookColor(j["toColor"], where + " toColor") : item.color;
    item.easing = ReadEasing(j, where);
    return item;
}

}  // namespace

// Halfway through, EaseIn gives 0.25, EaseOut 0.75 and EaseInOut 0.5. Times outside 0 to 1 are
// clamped first, so an item rests at its start or end values.
float VideoEase(VideoEasing easing, float t) {
    t = Mathf::Clamp01(t);
    switch (easing) {
        case VideoEasing::EaseIn:
            return t * t;
        case VideoEasing::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case VideoEasing::EaseInOut:
            return t * t * (3 - 2 * t);
        case VideoEasing::Linear:
            break;
    }
    return t;
}

VideoClipData VideoClipData::Parse(const Json& j, const std::string& file) {
    if (!j.is_object() || !j.contains("cards") || !j["cards"].is_array())
        throw AssetError(file + ": expected {\"length\": seconds, \"cards\": [...]}");
    VideoClipData clip;
    clip.length = ReadNumber(j, "length", 0, file);
    // A missing "length" reads as 0 and fails here, which makes the key required.
    if (clip.length <= 0) throw AssetError(file + ": \"length\" is a time above 0");
    if (j.contains("frame")) clip.frame = ReadVec2(j["frame"], file + " frame");
    if (clip.frame.x <= 0 || clip.frame.y <= 0) throw AssetError(file + ": an empty frame");
    if (j.contains("locale")) {
        clip.locale = j["locale"].is_string() ? j["locale"].get<std::string>() : "";
        // The table is looked for while parsing, so a wrong name shows up on loading and not
        // during play.
        if (clip.locale.empty() || !Assets::Exists("locales/" + clip.locale + ".json"))
            throw AssetError(file + ": no locale table \"" + j["locale"].dump() + "\"");
    }
    if (j.contains("music")) {
        clip.music = j["music"].is_string() ? j["music"].get<std::string>() : "";
        if (!SoundBank::Exists(clip.music))
            throw AssetError(file + ": no sound recipe \"" + j["music"].dump() + "\"");
    }
    for (std::size_t i = 0; i < j["cards"].size(); ++i) {
        const Json& c = j["cards"][i];
        const std::string where = file + " card " + std::to_string(i);
        if (!c.is_object()) throw AssetError(where + ": a card is an object");
        VideoCard card;
        card.start = ReadNumber(c, "start", 0, where);
        // A card without an end runs to the end of the clip, so the length must already be read.
        card.end = ReadNumber(c, "end", clip.length, where);
        // The small margin lets through an end that passes the length by rounding alone.
        if (card.start < 0 || card.end <= card.start || card.end > clip.length + 1e-4f)
            throw AssetError(where + ": needs 0 <= start < end <= length");
        card.fade = ReadNumber(c, "fade", 0, where);
        // The fade counts twice, once at each end: a card from 2 to 5 lasts 3 seconds and may fade
        // for 1.5 at most.
        if (card.fade < 0 || card.fade * 2 > card.end - card.start + 1e-4f)
            throw AssetError(where + ": the fades are longer than the card");
        if (c.contains("background")) card.background = ParseLookColor(c["background"], where);
        if (c.contains("items")) {
            if (!c["items"].is_array()) throw AssetError(where + ": \"items\" is a list");
            for (std::size_t k = 0; k < c["items"].size(); ++k)
                card.items.push_back(ReadItem(c["items"][k], where + " item " + std::to_string(k)));
        }
        clip.cards.push_back(std::move(card));
    }
    return clip;
}

// Parse gets the full path for its error messages but does not know the clip's name, so that is
// set before the data is handed over.
VideoClip VideoClip::Load(const std::string& name) {
    const std::string relative = "videos/" + name + ".json";
    if (!Assets::Exists(relative)) throw AssetError("no video clip assets/" + relative);
    // Assets keeps the parsed JSON while the file is unchanged; the cards are cheap to rebuild.
    auto data = std::make_shared<VideoClipData>(
        VideoClipData::Parse(Assets::ReadJson(relative), Assets::Path(relative).string()));
    data->name = name;
    return {name, std::move(data)};
}

void FieldTraits<VideoClip>::Read(const Json& j, VideoClip& v, FieldReader& r) {
    // Null is a valid value and means no clip.
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) r.Fail("expected the name of a video clip");
    try {
        // Assigned after Load has returned, so a clip that fails to load leaves `v` as it was. The
        // AssetError is passed on through the reader's own Fail.
        v = VideoClip::Load(j.get<std::string>());
    } catch (const AssetError& e) {
        r.Fail(e.what());
    }
}

}  // namespace vb
