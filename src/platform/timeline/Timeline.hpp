#pragma once
// A timeline: what a cutscene does to the scene over its length, kept as an
// asset, assets/timelines/NAME.json, and played by a TimelineDirector.
//
//   {"comment": "the guard walks in and the alarm goes off",
//    "length": 4,                 seconds; optional, default: the last key
//    "tracks": [
//      {"type": "Transform", "binding": "Guard",
//       "position": [{"at": 0, "value": [-6, 0], "ease": "EaseOut"}, {"at": 2, "value": [0, 0]}],
//       "rotation": [...], "scale": [...]},            local to the parent; any of the three
//      {"type": "Activation", "binding": "Alarm",
//       "keys": [{"at": 0, "value": false}, {"at": 2.5, "value": true}]},
//      {"type": "Animator", "binding": "Door",
//       "keys": [{"at": 1, "set": "isOpen", "value": true}, {"at": 3, "trigger": "Slam"},
//                {"at": 3.5, "play": "Closed"}]},
//      {"type": "Sound", "binding": "Speaker", "keys": [{"at": 2.5, "clip": "fx/65", "volume":
//      0.8}]},
//      {"type": "Signal", "binding": "Script",
//       "keys": [{"at": 4, "call": "AlarmRang", "argument": 1, "component": "Lv6"}]}]}
//
// A track's "binding" is a name that the director playing the timeline maps
// to a scene object (its "bindings"); no binding means the director's own
// object. Transform and Activation tracks hold the object as their keys say
// at every moment (Keyframes.hpp). Animator, Sound and Signal keys happen
// once, when the playing time passes them: an animator parameter is set, a
// trigger set or a state played on the object's Animator; the clip (or, with
// none, the source's own) plays on the object's AudioSource at "volume"; the
// operation is called on the object's components that have it (only on the
// named one with "component"). Each track's fields are read like a
// component's (Fields.hpp); a bad file fails with a message naming the file,
// the track and the field.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Fields.hpp"

namespace vb {

class TimelineTrack {
  public:
    virtual ~TimelineTrack() = default;

    // The director's name for the bound object; "" for the director's own.
    std::string binding;

    virtual std::string_view Kind() const = 0;
    virtual void Describe(Fields& f) { f("binding", binding); }
    // What the bound object must have for this track to play; a problem or "".
    virtual std::string CheckBinding(GameObject& /*bound*/) const { return {}; }

    // Continuous tracks: sets the bound object as it is at time t.
    virtual void Evaluate(GameObject& /*bound*/, float /*t*/) const {}
    // What Evaluate changes, so a stopped director can put it back.
    virtual bool MovesObject() const { return false; }
    virtual bool SwitchesObject() const { return false; }

    // One-off tracks: the times of their keys, in order, and what happens at one.
    virtual std::vector<float> EventTimes() const { return {}; }
    virtual void Fire(GameObject& /*bound*/, std::size_t /*key*/) const {}
    // The last time any key names.
    virtual float End() const = 0;
};

struct Timeline {
    // A key of a one-off track, in the order the timeline plays them.
    struct Event {
        float at;
        std::size_t track;
        std::size_t key;
    };

    std::string name;
    float length = 0;
    std::vector<std::unique_ptr<TimelineTrack>> tracks;
    std::vector<Event> events;  // by time, then track order

    // Reads a timeline; throws AssetError naming `where`, the track and the field.
    static Timeline Parse(const Json& json, std::string name, const std::string& where);
    // assets/timelines/NAME.json, read once and kept while the file is unchanged.
    static std::shared_ptr<const Timeline> Load(std::string_view name);
};

// The timeline a scene names: "timeline": "Intro" reads assets/timelines/Intro.json.
struct TimelineRef {
    std::string name;
    std::shared_ptr<const Timeline> timeline;
};

template <>
struct FieldTraits<TimelineRef> {
    static void Read(const Json& j, TimelineRef& v, FieldReader& r);
    static Json Write(const TimelineRef& v) { return v.name.empty() ? Json() : Json(v.name); }
};

}  // namespace vb
