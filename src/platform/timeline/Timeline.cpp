/*
 * Turns a timeline's JSON into track objects and one time-ordered list of one-off events, and
 * defines what each kind of track does to its bound object. Parse finds a factory by the track's
 * "type", has the new track read its own fields through Describe, then works out the length and
 * the events. Transform and Activation tracks answer Evaluate with the state at a time; Animator,
 * Sound and Signal tracks give EventTimes and act in Fire. Evaluate and Fire keep no progress in
 * the track, so playing position belongs to the caller and a loaded timeline can be shared.
 */
#include "platform/timeline/Timeline.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/AssetCache.hpp"
#include "platform/Assets.hpp"
#include "platform/Component.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/Keyframes.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {
namespace {

// Takes the last key, not the largest time, so it is right only for a list in time order, which
// the tracks' checks ask for. No keys gives 0, which never lengthens a timeline.
template <class K>
float LastAt(const std::vector<K>& keys) {
    return keys.empty() ? 0.0f : keys.back().at;
}

// Keeps list positions: entry i is the time of key i. Parse stores that i in the event and Fire
// uses it to index the same list, so leaving out or reordering entries here would fire the wrong
// key.
template <class K>
std::vector<float> TimesOf(const std::vector<K>& keys) {
    std::vector<float> out;
    for (const K& k : keys) out.push_back(k.at);
    return out;
}

// Keys of the one-off tracks go in time order, like every other key list.
template <class K>
std::string InOrder(const std::vector<K>& keys) {
    // Equal times pass, so several keys may share a moment: 1, 1, 2 is accepted, while 1, 3, 2
    // fails at key 2.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].at < 0) return "key " + std::to_string(i) + " is before 0";
        if (i > 0 && keys[i].at < keys[i - 1].at)
            return "key " + std::to_string(i) + " is earlier than key " + std::to_string(i - 1) +
                   " (keys go in time order)";
    }
    return {};
}

class TransformTrack final : public TimelineTrack {
  public:
    std::vector<Keyframe<Vec2>> position;
    std::vector<Keyframe<float>> rotation;
    std::vector<Keyframe<Vec2>> scale;

    std::string_view Kind() const override { return "Transform"; }
    void Describe(Fields& f) override {
        TimelineTrack::Describe(f);
        f("position", position)("rotation", rotation)("scale", scale);
        // Reports the first list with a problem and leaves the later ones unchecked; the name
        // passed in tells the author which list it is.
        f.Check([this] {
            std::string problem = KeysInOrder(position, "position");
            if (problem.empty()) problem = KeysInOrder(rotation, "rotation");
            if (problem.empty()) problem = KeysInOrder(scale, "scale");
            return problem;
        });
    }
    void Evaluate(GameObject& bound, float t) const override {
        Transform& tr = bound.transform();
        // A list without keys leaves its part of the transform alone, so a track with only
        // positions does not reset rotation or scale.
        if (!position.empty()) tr.SetLocalPosition(Sample(position, t));
        if (!rotation.empty()) tr.SetLocalRotation(Sample(rotation, t));
        if (!scale.empty()) tr.SetLocalScale(Sample(scale, t));
    }
    bool MovesObject() const override { return true; }
    float End() const override {
        // The three lists may end at different times: positions to 2, rotations to 3 and no scales
        // gives max(2, 3, 0) = 3.
        return std::max({LastAt(position), LastAt(rotation), LastAt(scale)});
    }
};

class ActivationTrack final : public TimelineTrack {
  public:
    std::vector<Keyframe<bool>> keys;

    std::string_view Kind() const override { return "Activation"; }
    void Describe(Fields& f) override {
        TimelineTrack::Describe(f);
        f("keys", keys);
        f.Check([this] { return KeysInOrder(keys, "keys"); });
    }
    void Evaluate(GameObject& bound, float t) const override {
        // Without keys the object's own active state stays as it is.
        if (!keys.empty()) bound.SetActive(Sample(keys, t));
    }
    bool SwitchesObject() const override { return true; }
    float End() const override { return LastAt(keys); }
};

// One thing to do to an animator at one time. Which of the three names is filled in decides the
// kind of key, and CheckBinding and Fire both rely on exactly one being set.
struct AnimatorKey {
    float at = 0;
    std::string set;  // a float or bool parameter, to `value`
    Json value;
    std::string trigger;
    std::string play;  // a state

    void Describe(Fields& f) {
        f("at", at)("set", set)("value", value)("trigger", trigger)("play", play);
        f.Check([this]() -> std::string {
            // Each filled name counts as 1, so a key with none gives 0 and one with both "set" and
            // "play" gives 2; both are refused.
            const int kinds = !set.empty() + !trigger.empty() + !play.empty();
            if (kinds != 1) return "a key needs one of \"set\", \"trigger\" or \"play\"";
            if (!set.empty() && !value.is_boolean() && !value.is_number())
                return "\"set\" needs a \"value\" that is a number or true or false";
            return {};
        });
    }
};

class AnimatorTrack final : public TimelineTrack {
  public:
    std::vector<AnimatorKey> keys;

    std::string_view Kind() const override { return "Animator"; }
    void Describe(Fields& f) override {
        TimelineTrack::Describe(f);
        f("keys", keys);
        f.Check([this] { return InOrder(keys); });
    }
    std::string CheckBinding(GameObject& bound) const override {
        const Animator* animator = bound.GetComponent<Animator>();
        if (!animator) return "it has no Animator";
        const AnimatorController* ctl = animator->Controller();
        if (!ctl) return {};  // the controller may come later, from code
        for (const AnimatorKey& k : keys) {
            if (!k.play.empty() && ctl->StateIndex(k.play) < 0)
                return "its controller " + Quote(ctl->name) + " has no state " + Quote(k.play);
            // A "play" key has neither name, so it ends up empty here and skips the parameter
            // test; its state was checked just above.
            const std::string& name = k.set.empty() ? k.trigger : k.set;
            if (name.empty()) continue;
            const AnimatorParameter* p = ctl->Parameter(name);
            // The JSON value picks the parameter type for "set": true asks for a Bool, and a
            // number, even a whole one like 2, asks for a Float. This must agree with the setter
            // that Fire picks.
            const AnimatorParameter::Type want =
                !k.trigger.empty()     ? AnimatorParameter::Type::Trigger
                : k.value.is_boolean() ? AnimatorParameter::Type::Bool
                                       : AnimatorParameter::Type::Float;
            if (!p || p->type != want)
                return "its controller " + Quote(ctl->name) + " has no " +
                       (want == AnimatorParameter::Type::Trigger ? "trigger "
                        : want == AnimatorParameter::Type::Bool  ? "bool "
                                                                 : "float ") +
                       Quote(name);
        }
        return {};
    }
    std::vector<float> EventTimes() const override { return TimesOf(keys); }
    void Fire(GameObject& bound, std::size_t key) const override {
        Animator* animator = bound.GetComponent<Animator>();
        // The component can be gone by the time the key comes due, even if the binding check
        // passed; the key then does nothing.
        if (!animator) return;
        const AnimatorKey& k = keys[key];
        // With one name per key, whatever is neither a trigger nor a state is a "set" key, and its
        // value was checked to be a boolean or a number, so the last branch can read it as a
        // float.
        if (!k.trigger.empty()) {
            animator->SetTrigger(k.trigger);
        } else if (!k.play.empty()) {
            animator->Play(k.play);
        } else if (k.value.is_boolean()) {
            animator->SetBool(k.set, k.value.get<bool>());
        } else {
            animator->SetFloat(k.set, k.value.get<float>());
        }
    }
    float End() const override { return LastAt(keys); }
};

struct SoundKey {
    float at = 0;
    AudioClip clip;        // none: the source's own clip
    float volume = -1.0f;  // below 0: the source's own volume

    void Describe(Fields& f) { f("at", at)("clip", clip)("volume", volume); }
};

class SoundTrack final : public TimelineTrack {
  public:
    std::vector<SoundKey> keys;

    std::string_view Kind() const override { return "Sound"; }
    void Describe(Fields& f) override {
        TimelineTrack::Describe(f);
        f("keys", keys);
        f.Check([this] { return InOrder(keys); });
    }
    std::string CheckBinding(GameObject& bound) const override {
        return bound.GetComponent<AudioSource>() ? "" : "it has no AudioSource";
    }
    std::vector<float> EventTimes() const override { return TimesOf(keys); }
    void Fire(GameObject& bound, std::size_t key) const override {
        AudioSource* source = bound.GetComponent<AudioSource>();
        if (!source) return;
        const SoundKey& k = keys[key];
        // Clip and volume are written to the source itself and not put back here, so a later key
        // without them plays with what the source holds by then.
        if (k.clip) source->clip = k.clip;
        // 0 is a real volume, silence; only a negative one means that the key gives none.
        if (k.volume >= 0) source->volume = k.volume;
        source->Play();
    }
    float End() const override { return LastAt(keys); }
};

struct SignalKey {
    float at = 0;
    std::string call;
    Json argument;
    std::string component;  // "": every component of the object that has the operation

    void Describe(Fields& f) {
        f("at", at)("call", call)("argument", argument)("component", component);
        f.Check([this] { return call.empty() ? "a key needs an operation to \"call\"" : ""; });
    }
};

class SignalTrack final : public TimelineTrack {
  public:
    std::vector<SignalKey> keys;

    std::string_view Kind() const override { return "Signal"; }
    void Describe(Fields& f) override {
        TimelineTrack::Describe(f);
        f("keys", keys);
        f.Check([this] { return InOrder(keys); });
    }
    std::string CheckBinding(GameObject& bound) const override {
        // Each key needs at least one match among the components: with a component named, only
        // those of that type count, otherwise any that has the operation will do.
        for (const SignalKey& k : keys) {
            bool found = false;
            for (const auto& c : bound.Components()) {
                if (!k.component.empty() && c->TypeName() != k.component) continue;
                for (const std::string& op : OperationNames(*c)) found = found || op == k.call;
            }
            if (!found)
                return "no component" + (k.component.empty() ? "" : " " + Quote(k.component)) +
                       " of it has the operation " + Quote(k.call);
        }
        return {};
    }
    std::vector<float> EventTimes() const override { return TimesOf(keys); }
    void Fire(GameObject& bound, std::size_t key) const override {
        const SignalKey& k = keys[key];
        if (k.component.empty()) {
            SendOperation(bound, k.call, k.argument);
            return;
        }
        // Tries the components of the named type in order and returns at the first that takes the
        // call, so a second one of the same type is not called. Returning at once also means the
        // component list is not walked further after the operation has run, which may have changed
        // it.
        for (const auto& c : bound.Components())
            if (c->TypeName() == k.component && CallOperation(*c, k.call, k.argument)) return;
    }
    float End() const override { return LastAt(keys); }
};

using TrackFactory = std::function<std::unique_ptr<TimelineTrack>()>;

// The table is built on first use. A new kind of track needs an entry here, and the message for an
// unknown type in Parse lists the names by hand.
const std::map<std::string, TrackFactory, std::less<>>& TrackKinds() {
    static const std::map<std::string, TrackFactory, std::less<>> kinds = {
        {"Transform", [] { return std::make_unique<TransformTrack>(); }},
        {"Activation", [] { return std::make_unique<ActivationTrack>(); }},
        {"Animator", [] { return std::make_unique<AnimatorTrack>(); }},
        {"Sound", [] { return std::make_unique<SoundTrack>(); }},
        {"Signal", [] { return std::make_unique<SignalTrack>(); }},
    };
    return kinds;
}

}  // namespace

// The code after each Fail relies on it throwing: the lines below use the value just tested
// without looking again.
Timeline Timeline::Parse(const Json& json, std::string name, const std::string& where) {
    AssetFieldReader top(where);
    if (!json.is_object()) top.Fail("a timeline is one JSON object");
    // Unknown keys are refused so that a misspelt "length" is reported instead of quietly giving
    // the default. "comment" is let through and not read.
    for (const auto& [key, _] : json.items())
        if (key != "length" && key != "tracks" && key != "comment")
            top.Fail("unknown key " + Quote(key));
    Timeline t;
    t.name = std::move(name);
    const auto tracks = json.find("tracks");
    if (tracks == json.end() || !tracks->is_array()) top.Fail("\"tracks\" must be a list");
    for (std::size_t i = 0; i < tracks->size(); ++i) {
        const Json& node = (*tracks)[i];
        const std::string item = "track " + std::to_string(i);
        // The order of the tests matters: a const JSON object may be indexed with "type" only once
        // the key is known to exist.
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string())
            top.Fail(item + ": each track needs a \"type\"");
        const std::string kind = node["type"].get<std::string>();
        const auto make = TrackKinds().find(kind);
        if (make == TrackKinds().end())
            top.Fail(item + ": unknown track type " + Quote(kind) +
                     " (Transform, Activation, Animator, Sound or Signal)");
        std::unique_ptr<TimelineTrack> track = make->second();
        // Errors in the fields then carry the file, the track and its kind, ending for example in
        // "track 2 (Sound)"; tracks count from 0.
        AssetFieldReader reader(where + ": " + item + " (" + kind + ")");
        // "type" is named separately because it was read above and no track's Describe lists it.
        ReadFields([&track](Fields& f) { track->Describe(f); }, node, reader, {"type"});
        t.tracks.push_back(std::move(track));
    }

    // If the last keys of two tracks are at 2 and 3.5, the length defaults to 3.5. A given length
    // of 4 leaves half a second after the last key, and 3 is refused because a key would lie
    // beyond it.
    float end = 0;
    for (const auto& track : t.tracks) end = std::max(end, track->End());
    t.length = end;
    if (const auto it = json.find("length"); it != json.end()) {
        if (!it->is_number() || it->get<float>() < 0) top.Fail("\"length\" must be 0 or more");
        t.length = it->get<float>();
        if (end > t.length)
            top.Fail("a key at " + std::to_string(end) + " s lies after the length of " +
                     std::to_string(t.length) + " s");
    }

    // Events refer to tracks and keys by position, so neither list may be reordered afterwards.
    // Tracks that only answer Evaluate have no event times and add nothing.
    for (std::size_t i = 0; i < t.tracks.size(); ++i) {
        const std::vector<float> times = t.tracks[i]->EventTimes();
        for (std::size_t k = 0; k < times.size(); ++k) t.events.push_back({times[k], i, k});
    }
    // The sort must be stable to keep track order, then key order, at equal times. Track 0 with
    // keys at 1 and 3 and track 1 with keys at 1 and 2 play as track 0 at 1, track 1 at 1, track 1
    // at 2, track 0 at 3.
    std::stable_sort(t.events.begin(), t.events.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
    return t;
}

// One cache serves all callers. The shared pointer keeps a timeline alive for whoever holds it,
// whatever the cache does later.
std::shared_ptr<const Timeline> Timeline::Load(std::string_view name) {
    static AssetCache<Timeline> timelines;
    return LoadNamed(timelines, "timelines", "timeline", name, &Timeline::Parse);
}

// Reads through Load, so a scene's reference uses the same cache as a call from code.
void FieldTraits<TimelineRef>::Read(const Json& j, TimelineRef& v, FieldReader& r) {
    ReadNamedAsset(j, v, &TimelineRef::timeline, &Timeline::Load, "a timeline", r);
}

}  // namespace vb
