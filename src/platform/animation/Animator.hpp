#pragma once
// Runs an animator controller (AnimatorController.hpp) on a scene object.
//
// Game code drives it through parameters by name (SetFloat, SetBool,
// SetTrigger, ResetTrigger) and by playing states by name; the controller's
// transitions do the rest. Animators advance in the animation phase of the
// frame: the clip's time moves on, the animation moments passed over call
// their operations on this object's components (SendOperation), then at most
// one transition fires, using up the triggers it tested. With "updateMode"
// "GameTime" (the default) the clock is the game's, so at time scale 0 the
// animator stands still and no transition fires; "RealTime" animators (a
// screen transition) run while the game is paused.
//
// A state's motion (AnimatorController.hpp) moves, turns, scales and
// switches the object and its children as the clip's time says, on entering
// the state and whenever the animator advances; a child its path does not
// find is reported once and skipped.
//
// Entering a state writes its look to the object's SpriteRenderer (only the
// parts it sets: sprite, colour, flips), and again whenever a frame or look
// variant of the state changes it; in between, game code may tint the
// sprite freely. Leaving a state and entering one tell the registered
// listeners and call the state's onLeave/onEnter operations.
//
// Play("State") switches at once, or does nothing when that state is
// already playing; Play("State", 0) starts it over. When the object is
// deactivated and later activated again, the animator starts afresh from
// the controller's start state and default parameter values (pooled objects
// look new each time), unless keepStateOnDisable is set.
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/AnimatorController.hpp"

namespace vb {

class SpriteRenderer;

class Animator;

// Told when an animator leaves and enters states. A listener that is a
// Component (or any Object) is dropped by itself when destroyed; any other
// listener must remove itself before it goes.
class AnimatorStateListener {
  public:
    virtual void OnStateEnter(Animator& /*animator*/, std::string_view /*state*/) {}
    virtual void OnStateLeave(Animator& /*animator*/, std::string_view /*state*/) {}

  protected:
    ~AnimatorStateListener() = default;
};

// The controller a scene names: "controller": "Cop" reads assets/animators/Cop.json.
struct AnimatorControllerRef {
    std::string name;
    std::shared_ptr<const AnimatorController> controller;
};

template <>
struct FieldTraits<AnimatorControllerRef> {
    static void Read(const Json& j, AnimatorControllerRef& v, FieldReader& r);
    static Json Write(const AnimatorControllerRef& v) {
        return v.name.empty() ? Json() : Json(v.name);
    }
};

// A parameter that game code sets every frame, named once where it is used:
//
//   static const AnimatorParam kSpeed{"Speed"};
//   animator.SetFloat(kSpeed, speed);
//
// It keeps the place it last had in a controller's list, so that a write finds its value
// with one name comparison rather than a search through the list; animators of another
// controller are still served, by name.
class AnimatorParam {
  public:
    explicit AnimatorParam(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

  private:
    friend class Animator;
    std::string name_;
    mutable std::size_t place_ = 0;  // a guess, checked at each use
};

enum class AnimatorUpdateMode { GameTime, RealTime };

template <>
struct FieldTraits<AnimatorUpdateMode> {
    static void Read(const Json& j, AnimatorUpdateMode& v, FieldReader& r);
    static Json Write(AnimatorUpdateMode v) {
        return v == AnimatorUpdateMode::RealTime ? "RealTime" : "GameTime";
    }
};

class Animator : public Component {
  public:
    AnimatorControllerRef controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::GameTime;
    float speed = 1.0f;
    bool keepStateOnDisable = false;

    void Describe(Fields& f) override {
        f("controller", controller)("updateMode", updateMode)("speed", speed)("keepStateOnDisable",
                                                                              keepStateOnDisable);
    }

    // Swaps the controller (by asset name) and starts it from its start state.
    void SetController(std::string_view name);
    const AnimatorController* Controller() const { return controller.controller.get(); }

    // --- Parameters ---
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetFloat(const AnimatorParam& parameter, float value);
    void SetBool(const AnimatorParam& parameter, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    // Also reads whether a trigger is set.
    bool GetBool(std::string_view name) const;

    // --- States ---
    void Play(std::string_view state, float normalizedTime = kKeepTime);
    // The state playing, or "" with no controller.
    const std::string& CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    // Time in the state over its clip length: grows past 1 as a looping clip
    // repeats; a one-shot clip holds at 1 once it has run.
    float NormalizedTime() const;
    // Seconds played in the current state.
    float StateTime() const { return time_; }

    void AddListener(AnimatorStateListener& listener);
    void RemoveListener(AnimatorStateListener& listener);

    // Moves the animator on by `seconds` of its own clock (the engine calls
    // this once a frame with the frame time of its update mode and speed).
    void Advance(float seconds);

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

    // The sprite its object had before any state set one ("~" looks are frames of it).
    const std::string& OwnSprite() const;

  private:
    friend class AnimatorSystem;
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    struct Value {
        float number = 0;
        AnimatorParameter::Type type = AnimatorParameter::Type::Float;
        bool flag = false;
    };
    struct Listener {
        AnimatorStateListener* listener;
        std::shared_ptr<LifeToken> life;  // null: not an Object
    };

    const AnimatorState* State() const;
    Value* Find(std::string_view name);
    const Value* Find(std::string_view name) const;
    Value* Writable(std::string_view name, AnimatorParameter::Type type);
    Value* Writable(const AnimatorParam& parameter, AnimatorParameter::Type type);
    Value* Checked(Value* found, std::string_view name, AnimatorParameter::Type type);
    void Warn(std::string_view name, const std::string& problem) const;
    void Restart();
    void EnsureStarted();
    void Enter(int state);
    const Value* ValueOf(const AnimatorCondition& c) const;
    Value* ValueOf(const AnimatorCondition& c);
    bool Holds(const AnimatorCondition& c) const;
    bool Ready(const AnimatorTransition& t) const;
    void Fire(const AnimatorTransition& t);
    void FireMoments(float from, float to, bool fromStart);
    void Call(const std::string& operation, const Json& argument, const char* what);
    void ApplyLook(bool force);
    void FindMotionTargets();
    void ApplyMotion();
    std::vector<Listener> LiveListeners();

    Value* Values() { return valueCount_ <= kInlineValues ? inline_.data() : spilled_.data(); }
    const Value* Values() const {
        return valueCount_ <= kInlineValues ? inline_.data() : spilled_.data();
    }

    // What an animator reads as it advances sits together, so that a frame's step looks at
    // as few places in memory as it can: the state, its clock, the parameters' values and
    // the key of the look last written.
    int state_ = -1;
    float time_ = 0;
    bool fresh_ = false;         // entered and not advanced yet: moments at 0 are still due
    bool lookApplied_ = false;
    bool wasDeactivated_ = false;
    bool registered_ = false;    // in the AnimatorSystem's list
    std::uint64_t entries_ = 0;  // counts state changes, to notice hooks that switch state
    struct LookKey {
        const AnimatorState* state = nullptr;
        std::size_t frames = 0;   // of the state's frames, those passed
        std::size_t variant = 0;  // the first that holds; the count when none does
        bool operator==(const LookKey&) const = default;
    };
    LookKey appliedKey_;
    // The values of the controller's parameters, side by side in the order of its list, so
    // that the conditions tested every frame find theirs by place; `indexed_` is the
    // controller they follow (a hook may swap the controller without a restart). Up to
    // kInlineValues of them (every controller of ours) sit inside the animator, beside the
    // state read with them, rather than in a place of their own.
    static constexpr std::size_t kInlineValues = 16;
    std::shared_ptr<const AnimatorController> indexed_;
    std::size_t valueCount_ = 0;
    std::array<Value, kInlineValues> inline_{};
    std::vector<Value> spilled_;  // a larger controller's
    // Names game code sets that the controller does not have.
    std::map<std::string, Value, std::less<>> extras_;
    AnimatorLook applied_;
    std::vector<Listener> listeners_;
    std::vector<Ref<GameObject>> motionTargets_;  // the current state's, by its motion
    Ref<SpriteRenderer> sprite_;  // the object's renderer, found once and kept while it lives
    std::optional<std::string> baseSprite_;  // its sprite before any state set one
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace vb
