#pragma once
// An animator controller: the state machine an Animator runs, kept as an
// asset, assets/animators/NAME.json:
//
//   {"comment": "a door",
//    "parameters": {"Speed": 0, "isOpen": false, "Knock": "trigger"},
//    "start": "Closed",                     optional; default: the first state
//    "states": [
//      {"name": "Closed",
//       "length": 1, "loop": true,          the clip: seconds, and whether it repeats
//       "speed": 1,                         optional play rate of this state
//       "look": {"sprite": "door_shut", "color": "#a0a0ff", "flipX": false, "flipY": false},
//       "frames": [{"at": 0.5, "sprite": "door_shut_b"}],   looks over the clip (seconds)
//       "looks": [{"when": {"param": "Speed", "less": 0}, "flipX": true}],
//                                           the first look whose conditions hold wins
//       "moments": [{"at": 0.25, "call": "Rattle", "argument": 1}],
//                                           calls an operation on the object's components
//       "motion": [{"path": "Leaf", "position": [{"at": 0, "value": [0, 0]},
//                                                 {"at": 1, "value": [1.5, 0], "ease":
//                                                 "EaseOut"}]},
//                  {"path": "Lamp", "active": [{"at": 0, "value": true}, {"at": 0.5, "value":
//                  false}]},
//                  {"rotation": [{"at": 0, "value": 0}, {"at": 1, "value": 90}]}],
//                                           moves, turns, scales ("scale") and switches
//                                           ("active") the object ("path" "" or none) and
//                                           its children over the clip (Keyframes.hpp)
//       "onEnter": "DoorClosed", "onLeave": "DoorOpening",  optional operations
//       "transitions": [{"to": "Open", "when": [{"param": "isOpen", "is": true}],
//                        "exitTime": 0.5}]}],
//    "anyState": [{"to": "Broken", "when": {"param": "Knock"}, "toSelf": false}]}
//
// A look's sprite that begins with "~" is a frame of the object's own sprite:
// "~_walk_2" on an object whose renderer was given "player_1" shows
// "player_1_walk_2", so one controller serves several characters.
// Parameters: a number declares a float with that default, true or false a
// bool, "trigger" a trigger (a bool that the transition it fires uses up).
// Conditions: {"param": P, "greater": x}, {"param": P, "less": x} for floats;
// {"param": P, "is": true|false} for bools ("is" defaults to true);
// {"param": P} for a trigger that is set. "when" takes one condition or a
// list, all of which must hold. A transition with an "exitTime" waits until
// the state's normalised time (time / length, growing past 1 as a looping
// clip repeats) reaches it; one without conditions fires as soon as it does.
// "anyState" transitions are looked at first, from whatever state is
// playing; one that leads to the state already playing is skipped unless it
// says "toSelf": true.
// A state's motion sets the local position, rotation, scale and active flag
// its keys give for the time into the clip (again from its start as a
// looping clip repeats), whenever the animator advances; what a state moves
// stays where it was left when another state takes over. Keys lie within
// the clip; an object cannot switch itself off ("active" needs a "path").
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"
#include "platform/animation/Keyframes.hpp"

namespace vb {

struct AnimatorCondition {
    enum class Test { Greater, Less, IsTrue, IsFalse, TriggerSet };
    std::string parameter;
    int index = -1;  // the parameter's place in the controller's list
    Test test = Test::TriggerSet;
    float threshold = 0;
};

struct AnimatorTransition {
    int to = -1;  // state index
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalised
    bool toSelf = false;            // any-state transitions only
};

// What a state writes to its object's sprite; unset parts are left alone.
struct AnimatorLook {
    std::optional<std::string> sprite;
    std::optional<Color> color;
    std::optional<bool> flipX;
    std::optional<bool> flipY;

    bool Empty() const { return !sprite && !color && !flipX && !flipY; }
    // This look with the parts that `over` sets replaced.
    AnimatorLook With(const AnimatorLook& over) const;
    bool operator==(const AnimatorLook&) const = default;
};

// What a state does to one object of the animator's tree over its clip.
struct AnimatorMotion {
    std::string path;  // "" for the animator's own object
    std::vector<Keyframe<Vec2>> position;
    std::vector<Keyframe<float>> rotation;
    std::vector<Keyframe<Vec2>> scale;
    std::vector<Keyframe<bool>> active;

    void Describe(Fields& f) {
        f("path", path)("position", position)("rotation", rotation)("scale", scale)("active",
                                                                                    active);
    }
    float End() const;
};

struct AnimatorState {
    struct Frame {
        float at = 0;  // seconds into the clip
        AnimatorLook look;
    };
    struct Variant {
        std::vector<AnimatorCondition> when;
        AnimatorLook look;
    };
    struct Moment {
        float at = 0;  // seconds into the clip
        std::string operation;
        nlohmann::json argument;
    };

    std::string name;
    float length = 1;
    bool loop = true;
    float speed = 1;
    AnimatorLook look;
    std::vector<Frame> frames;  // by time
    std::vector<Variant> variants;
    std::vector<Moment> moments;  // by time
    std::vector<AnimatorMotion> motion;
    std::string onEnter;
    std::string onLeave;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorParameter {
    enum class Type : std::uint8_t { Float, Bool, Trigger };
    std::string name;
    Type type = Type::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    int start = 0;

    int StateIndex(std::string_view state) const;
    const AnimatorParameter* Parameter(std::string_view parameter) const;

    // Reads a controller; throws AssetError naming `where` and the place.
    static AnimatorController Parse(const nlohmann::json& json, std::string name,
                                    const std::string& where);
    // assets/animators/NAME.json, read once and kept while the file is unchanged.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);
};

}  // namespace vb
