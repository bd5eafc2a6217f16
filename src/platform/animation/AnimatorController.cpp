/*
 * Turns a controller's JSON into typed parameters, states and transitions, stopping with an
 * AssetError at the first problem. Load hands Parse to a cached loader, and Parse builds the
 * controller through one Parser that writes into it. The order of steps matters: parameters come
 * first because conditions look them up, then every state's name because transitions look those
 * up, and only then state bodies, any-state transitions and the start. A place description is
 * passed down and lengthened at each level, so that a message can say where it arose. The lookups
 * by name serve both the parse and its finished result.
 */
#include "platform/animation/AnimatorController.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/AssetCache.hpp"
#include "platform/Assets.hpp"
#include "platform/Fields.hpp"

namespace vb {
namespace {

using Json = nlohmann::json;

// Errors carry the file and the place inside it ("state \"Run\": transition 2").
class Where {
  public:
    explicit Where(std::string text) : text_(std::move(text)) {}
    // Returns a longer copy and leaves this one alone, so one parent can describe many children in
    // turn: "Cop" / "state 0" / "frame 2" reads "Cop: state 0: frame 2".
    Where operator/(const std::string& inner) const { return Where(text_ + ": " + inner); }
    // Never returns, and the parsing code relies on it: after a failed check it goes straight on
    // to use the value just checked, with no return or else.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw AssetError(text_ + ": " + problem);
    }

  private:
    std::string text_;
};

// Lets the scene field readers (colours) report through our errors.
class ReaderAdapter final : public FieldReader {
  public:
    explicit ReaderAdapter(const Where& where) : where_(where) {}
    [[noreturn]] void Fail(const std::string& problem) override { where_.Fail(problem); }
    void DeferReference(const std::string&, std::function<std::string(GameObject*)>) override {
        where_.Fail("references are not allowed here");
    }
    bool TemplateExists(const std::string&) override { return false; }

  private:
    // Held by reference, so the place must outlive the adapter; each adapter here is a local used
    // within the life of its Where.
    const Where& where_;
};

// Also the check that `j` is an object at all. The readers below use find and contains, which find
// nothing in a list or number, so without it such a value would pass as an object with every key
// left out. A "comment" key is let through everywhere.
void OnlyKeys(const Json& j, const std::set<std::string>& keys, const Where& where) {
    if (!j.is_object()) where.Fail("expected an object");
    for (const auto& [key, _] : j.items())
        if (!keys.count(key) && key != "comment") where.Fail("unknown key \"" + key + "\"");
}

// The fallback stands in for a missing key only; a key that is present with another type, null
// included, fails. Flag and Text follow the same rule.
float Number(const Json& j, const char* key, float fallback, const Where& where) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) where.Fail(std::string("\"") + key + "\" must be a number");
    return it->get<float>();
}

bool Flag(const Json& j, const char* key, bool fallback, const Where& where) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) where.Fail(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

// A missing key and an empty string both come back empty, so callers that require a text need only
// test for empty.
std::string Text(const Json& j, const char* key, const Where& where) {
    const auto it = j.find(key);
    if (it == j.end()) return {};
    if (!it->is_string()) where.Fail(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

// One shared set for all looks; callers that allow a further key ("at", "when") add it to a copy.
const std::set<std::string>& LookKeys() {
    static const std::set<std::string> keys = {"sprite", "color", "flipX", "flipY"};
    return keys;
}

// The look keys of `j` (which may hold other keys too).
AnimatorLook ParseLook(const Json& j, const Where& where) {
    // Each part is set only if its key is present, which keeps "not mentioned" apart from a plain
    // value: "flipX": false sets the flip to false, while no "flipX" leaves it unset for With to
    // pass over.
    AnimatorLook look;
    if (j.contains("sprite")) look.sprite = Text(j, "sprite", where);
    if (const auto it = j.find("color"); it != j.end()) {
        ReaderAdapter reader(where);
        Color c;
        FieldTraits<Color>::Read(*it, c, reader);
        look.color = c;
    }
    if (j.contains("flipX")) look.flipX = Flag(j, "flipX", false, where);
    if (j.contains("flipY")) look.flipY = Flag(j, "flipY", false, where);
    return look;
}

// Fills the controller it refers to and reads back what is already there, so Parameters must run
// before any Conditions, and all state names must be in place before any Transition.
class Parser {
  public:
    Parser(AnimatorController& c, Where where) : c_(c), where_(std::move(where)) {}

    void Parameters(const Json& j) {
        if (!j.is_object()) where_.Fail("\"parameters\" must map names to defaults");
        // The JSON library walks an object in key order, so the list ends up sorted by name
        // whatever the order in the file.
        for (const auto& [name, value] : j.items()) {
            AnimatorParameter p;
            p.name = name;
            // A literal gives both type and default: 0 makes a float starting at 0, true a bool
            // starting at true. The words "float" and "bool" give only the type and keep the
            // struct's own default.
            if (value.is_boolean()) {
                p.type = AnimatorParameter::Type::Bool;
                p.defaultBool = value.get<bool>();
            } else if (value.is_number()) {
                p.type = AnimatorParameter::Type::Float;
                p.defaultFloat = value.get<float>();
            } else if (value == "trigger") {
                p.type = AnimatorParameter::Type::Trigger;
            } else if (value == "float") {
                p.type = AnimatorParameter::Type::Float;
            } else if (value == "bool") {
                p.type = AnimatorParameter::Type::Bool;
            } else {
                (where_ / ("parameter \"" + name + "\""))
                    .Fail("expected a number, true, false or \"trigger\"");
            }
            // The place in this list becomes the index that conditions store, so the list must not
            // be reordered or shortened once conditions are parsed.
            c_.parameters.push_back(std::move(p));
        }
    }

    // Takes a lone condition object as a list of one. An empty list is accepted here and gives no
    // conditions; Transition then decides whether that is enough.
    std::vector<AnimatorCondition> Conditions(const Json& j, const Where& where) const {
        std::vector<AnimatorCondition> out;
        if (j.is_object()) {
            out.push_back(Condition(j, where));
        } else if (j.is_array()) {
            for (std::size_t i = 0; i < j.size(); ++i)
                out.push_back(Condition(j[i], where / ("condition " + std::to_string(i))));
        } else {
            where.Fail("\"when\" must be a condition or a list of them");
        }
        return out;
    }

    AnimatorTransition Transition(const Json& j, const Where& where, bool fromAny) const {
        // "toSelf" is known only to any-state transitions; on a state's own transition it is
        // refused as an unknown key.
        OnlyKeys(j,
                 fromAny ? std::set<std::string>{"to", "when", "exitTime", "toSelf"}
                         : std::set<std::string>{"to", "when", "exitTime"},
                 where);
        AnimatorTransition t;
        const std::string to = Text(j, "to", where);
        // Gives -1 for an unknown name and also for a missing "to", since no state may have an
        // empty name.
        t.to = c_.StateIndex(to);
        if (t.to < 0) where.Fail("no state named \"" + to + "\"");
        if (const auto it = j.find("when"); it != j.end()) t.conditions = Conditions(*it, where);
        if (j.contains("exitTime")) t.exitTime = Number(j, "exitTime", 0, where);
        // An empty "when" list counts as no conditions, so it too needs an "exitTime" beside it.
        if (t.conditions.empty() && !t.exitTime)
            where.Fail("a transition needs conditions (\"when\") or an \"exitTime\"");
        t.toSelf = Flag(j, "toSelf", false, where);
        return t;
    }

    void StateBody(const Json& j, AnimatorState& s, const Where& where) const {
        // Read before the moments and the motion because both are checked against it. Zero is
        // allowed, and then a moment can only lie at 0.
        s.length = Number(j, "length", 1, where);
        if (s.length < 0) where.Fail("\"length\" must be 0 or more");
        s.loop = Flag(j, "loop", true, where);
        s.speed = Number(j, "speed", 1, where);
        if (const auto it = j.find("look"); it != j.end()) {
            OnlyKeys(*it, LookKeys(), where / "look");
            s.look = ParseLook(*it, where / "look");
        }
        if (const auto it = j.find("frames"); it != j.end()) {
            if (!it->is_array()) where.Fail("\"frames\" must be a list");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Where w = where / ("frame " + std::to_string(i));
                std::set<std::string> keys = LookKeys();
                keys.insert("at");
                OnlyKeys((*it)[i], keys, w);
                s.frames.push_back({Number((*it)[i], "at", 0, w), ParseLook((*it)[i], w)});
            }
            // Puts frames in time order, however they were written, so that those passed are the
            // first ones in the list. The sort is stable: of two frames at 0.5, the one written
            // first stays first.
            std::stable_sort(s.frames.begin(), s.frames.end(),
                             [](const auto& a, const auto& b) { return a.at < b.at; });
        }
        if (const auto it = j.find("looks"); it != j.end()) {
            if (!it->is_array()) where.Fail("\"looks\" must be a list");
            // Variants keep the file's order, which carries meaning: the animator uses the first
            // whose conditions hold.
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Where w = where / ("look " + std::to_string(i));
                std::set<std::string> keys = LookKeys();
                keys.insert("when");
                OnlyKeys((*it)[i], keys, w);
                // Must come before the lookup by [] below, which on a const JSON object requires
                // the key to exist.
                if (!(*it)[i].contains("when")) w.Fail("a look variant needs \"when\"");
                s.variants.push_back({Conditions((*it)[i]["when"], w), ParseLook((*it)[i], w)});
            }
        }
        if (const auto it = j.find("moments"); it != j.end()) {
            if (!it->is_array()) where.Fail("\"moments\" must be a list");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Where w = where / ("moment " + std::to_string(i));
                const Json& m = (*it)[i];
                OnlyKeys(m, {"at", "call", "argument"}, w);
                // The argument may be any JSON value and is null when left out.
                AnimatorState::Moment moment{Number(m, "at", 0, w), Text(m, "call", w),
                                             m.value("argument", Json())};
                if (moment.operation.empty()) w.Fail("a moment needs an operation to \"call\"");
                // Both ends count as inside: with length 1, moments at 0 and at 1 pass and one at
                // 1.1 fails.
                if (moment.at < 0 || moment.at > s.length)
                    w.Fail("\"at\" must lie within the clip (0 to its length)");
                s.moments.push_back(std::move(moment));
            }
            // Stable again, so moments that share a time keep the order they were written in.
            std::stable_sort(s.moments.begin(), s.moments.end(),
                             [](const auto& a, const auto& b) { return a.at < b.at; });
        }
        if (const auto it = j.find("motion"); it != j.end()) {
            const Where w = where / "motion";
            ReaderAdapter reader(w);
            FieldTraits<std::vector<AnimatorMotion>>::Read(*it, s.motion, reader);
            for (std::size_t i = 0; i < s.motion.size(); ++i) {
                const AnimatorMotion& m = s.motion[i];
                const Where at = w / ("item " + std::to_string(i));
                // KeysInOrder gives an empty string when a track is fine. All four tracks are
                // checked before the loop starts, and the first problem in this order is the one
                // reported.
                for (const std::string& problem :
                     {KeysInOrder(m.position, "position"), KeysInOrder(m.rotation, "rotation"),
                      KeysInOrder(m.scale, "scale"), KeysInOrder(m.active, "active")})
                    if (!problem.empty()) at.Fail(problem);
                // The small allowance keeps float rounding from refusing a key meant to lie
                // exactly at the clip's end.
                if (m.End() > s.length + 1e-6f)
                    at.Fail("a key lies after the clip's length of " + std::to_string(s.length));
                // An empty path and "." both mean the animator's own object.
                if (!m.active.empty() && (m.path.empty() || m.path == "."))
                    at.Fail(
                        "an object cannot switch itself off: \"active\" needs the \"path\" "
                        "of a child");
            }
        }
        s.onEnter = Text(j, "onEnter", where);
        s.onLeave = Text(j, "onLeave", where);
    }

  private:
    AnimatorCondition Condition(const Json& j, const Where& where) const {
        OnlyKeys(j, {"param", "greater", "less", "is"}, where);
        AnimatorCondition c;
        c.parameter = Text(j, "param", where);
        // The parameter's declared type, not the keys present, decides which test is built; keys
        // that belong to another type are errors.
        const AnimatorParameter* p = c_.Parameter(c.parameter);
        if (!p) where.Fail("no parameter named \"" + c.parameter + "\"");
        // The pointer leads into the parameter list itself, so the subtraction gives its place:
        // the third parameter gets 2.
        c.index = static_cast<int>(p - c_.parameters.data());
        const bool greater = j.contains("greater"), less = j.contains("less"),
                   is = j.contains("is");
        switch (p->type) {
            case AnimatorParameter::Type::Float:
                // Equal flags mean both keys or neither, so this one comparison refuses both
                // cases. {"param": "Speed", "greater": 0.1} passes and tests Greater with
                // threshold 0.1.
                if (greater == less || is)
                    where.Fail("a float condition needs \"greater\" or \"less\"");
                c.test = greater ? AnimatorCondition::Test::Greater : AnimatorCondition::Test::Less;
                c.threshold = Number(j, greater ? "greater" : "less", 0, where);
                break;
            case AnimatorParameter::Type::Bool:
                if (greater || less) where.Fail("a bool condition takes only \"is\"");
                // Without "is" the condition asks for true, so naming the parameter alone is
                // enough; "is": false asks for the opposite.
                c.test = Flag(j, "is", true, where) ? AnimatorCondition::Test::IsTrue
                                                    : AnimatorCondition::Test::IsFalse;
                break;
            case AnimatorParameter::Type::Trigger:
                if (greater || less || is) where.Fail("a trigger condition takes only \"param\"");
                c.test = AnimatorCondition::Test::TriggerSet;
                break;
        }
        return c;
    }

    AnimatorController& c_;
    Where where_;
};

}  // namespace

// Takes the largest time over all tracks rather than trusting the last key of each. With no keys
// it is 0, which fits a clip of any length.
float AnimatorMotion::End() const {
    float end = 0;
    for (const auto& k : position) end = std::max(end, k.at);
    for (const auto& k : rotation) end = std::max(end, k.at);
    for (const auto& k : scale) end = std::max(end, k.at);
    for (const auto& k : active) end = std::max(end, k.at);
    return end;
}

// Lays `over` on top of this look: parts it sets win, the others keep this look's value. With a
// sprite and flipX here and only a colour in `over`, the result has all three.
AnimatorLook AnimatorLook::With(const AnimatorLook& over) const {
    AnimatorLook out = *this;
    if (over.sprite) out.sprite = over.sprite;
    if (over.color) out.color = over.color;
    if (over.flipX) out.flipX = over.flipX;
    if (over.flipY) out.flipY = over.flipY;
    return out;
}

// During the parse this searches the states added so far, which is how a repeated name is noticed.
int AnimatorController::StateIndex(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// The pointer leads into `parameters` and holds only until that list changes; null means no such
// name.
const AnimatorParameter* AnimatorController::Parameter(std::string_view parameter) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

AnimatorController AnimatorController::Parse(const Json& json, std::string name,
                                             const std::string& where) {
    const Where top(where);
    OnlyKeys(json, {"parameters", "start", "states", "anyState"}, top);
    AnimatorController c;
    c.name = std::move(name);
    Parser parser(c, top);
    if (const auto it = json.find("parameters"); it != json.end()) parser.Parameters(*it);

    const auto states = json.find("states");
    if (states == json.end() || !states->is_array() || states->empty())
        top.Fail("\"states\" must list at least one state");
    // Names first, so transitions may lead to states further down.
    for (std::size_t i = 0; i < states->size(); ++i) {
        const Where w = top / ("state " + std::to_string(i));
        const Json& s = (*states)[i];
        OnlyKeys(s,
                 {"name", "length", "loop", "speed", "look", "frames", "looks", "moments", "motion",
                  "onEnter", "onLeave", "transitions"},
                 w);
        const std::string stateName = Text(s, "name", w);
        if (stateName.empty()) w.Fail("a state needs a \"name\"");
        // Transitions find states by name and take the first match, so a second state of the same
        // name could never be reached through them.
        if (c.StateIndex(stateName) >= 0) w.Fail("a second state named \"" + stateName + "\"");
        c.states.push_back({});
        c.states.back().name = stateName;
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
        // The first pass added one state per entry, so the indexes match, and the list no longer
        // grows, so this reference stays valid while the body is read.
        AnimatorState& state = c.states[i];
        const Where w = top / ("state \"" + state.name + "\"");
        const Json& s = (*states)[i];
        parser.StateBody(s, state, w);
        if (const auto it = s.find("transitions"); it != s.end()) {
            if (!it->is_array()) w.Fail("\"transitions\" must be a list");
            for (std::size_t t = 0; t < it->size(); ++t)
                state.transitions.push_back(
                    parser.Transition((*it)[t], w / ("transition " + std::to_string(t)), false));
        }
    }
    if (const auto it = json.find("anyState"); it != json.end()) {
        if (!it->is_array()) top.Fail("\"anyState\" must be a list of transitions");
        for (std::size_t t = 0; t < it->size(); ++t)
            c.anyState.push_back(parser.Transition(
                (*it)[t], top / ("anyState transition " + std::to_string(t)), true));
    }
    // Without "start" the index keeps the default it was created with. An empty name fails here,
    // as no state can have one.
    if (json.contains("start")) {
        const std::string start = Text(json, "start", top);
        c.start = c.StateIndex(start);
        if (c.start < 0) top.Fail("\"start\": no state named \"" + start + "\"");
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
    // One cache for the whole program, made at the first call. Animators may share the const
    // controller it yields, so whatever changes during play has to live in the animator.
    static AssetCache<AnimatorController> controllers;
    return LoadNamed(controllers, "animators", "animator controller", name,
                     &AnimatorController::Parse);
}

}  // namespace vb
