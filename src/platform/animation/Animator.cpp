/*
 * Plays a controller's states on a game object: it keeps parameter values, chooses transitions by
 * them and writes the current state's look and motion to the object. Advance moves the time, fires
 * moments, poses the children and then takes at most one transition; Enter, also reached from Play
 * and Restart, makes the change of state. Listeners and operations run in the middle of this and
 * may play another state or swap the controller, so entries_ counts the entries, and code that has
 * called out compares it before going on. Values are laid out for the controller in indexed_,
 * which Restart sets.
 */
#include "platform/animation/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Assets.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimatorSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Image.hpp"

namespace vb {

VB_COMPONENT(Animator);

void FieldTraits<AnimatorControllerRef>::Read(const Json& j, AnimatorControllerRef& v,
                                              FieldReader& r) {
    ReadNamedAsset(j, v, &AnimatorControllerRef::controller, &AnimatorController::Load,
                   "an animator controller", r);
}

void FieldTraits<AnimatorUpdateMode>::Read(const Json& j, AnimatorUpdateMode& v, FieldReader& r) {
    if (j == "GameTime") {
        v = AnimatorUpdateMode::GameTime;
    } else if (j == "RealTime") {
        v = AnimatorUpdateMode::RealTime;
    } else {
        r.Fail("expected \"GameTime\" or \"RealTime\"");
    }
}

// --- Controller and parameters ---

void Animator::SetController(std::string_view name) {
    controller.controller = AnimatorController::Load(name);
    controller.name = std::string(name);
    Restart();
}

// Throws away all values, those under unknown names included, and enters the start state. With
// state_ at -1 Enter finds no old state, so no leave hooks run for the one being dropped. Without
// a controller the animator is left with no state and no values.
void Animator::Restart() {
    valueCount_ = 0;
    spilled_.clear();
    extras_.clear();
    indexed_ = controller.controller;
    state_ = -1;
    lookApplied_ = false;
    const auto ctl = controller.controller;
    if (!ctl) return;
    valueCount_ = ctl->parameters.size();
    // Done before Values() is taken, since resizing can move the storage. Pointers to values from
    // before a Restart must not be used after it.
    if (valueCount_ > kInlineValues) spilled_.resize(valueCount_);
    Value* values = Values();
    for (std::size_t i = 0; i < valueCount_; ++i) {
        const AnimatorParameter& p = ctl->parameters[i];
        values[i] = Value{p.defaultFloat, p.type, p.defaultBool};
    }
    Enter(ctl->start);
}

const Animator::Value* Animator::Find(std::string_view name) const {
    // Searches the names of indexed_ and not of the controller field, because the values lie in
    // that controller's order until the next Restart, even if the field is given another one.
    if (indexed_) {
        const std::vector<AnimatorParameter>& names = indexed_->parameters;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i].name == name) return &Values()[i];
    }
    const auto it = extras_.find(name);
    return it == extras_.end() ? nullptr : &it->second;
}

Animator::Value* Animator::Find(std::string_view name) {
    return const_cast<Value*>(std::as_const(*this).Find(name));
}

void Animator::Warn(std::string_view name, const std::string& problem) const {
    const std::string key = std::string(name) + ": " + problem;
    // Each pair of name and problem is logged once per animator, as the same mistake can come back
    // every frame. A Restart does not clear the record.
    if (!warned_.insert(key).second) return;
    Log::Warning("the animator on \"" + gameObject().Path() + "\" (" +
                 (controller.name.empty() ? std::string("no controller") : controller.name) +
                 "): " + key);
}

void Animator::EnsureStarted() {
    // Another component may drive the animator before the animator wakes.
    if (state_ < 0 && controller.controller) Restart();
}

Animator::Value* Animator::Writable(std::string_view name, AnimatorParameter::Type type) {
    EnsureStarted();
    return Checked(Find(name), name, type);
}

Animator::Value* Animator::Writable(const AnimatorParam& parameter, AnimatorParameter::Type type) {
    EnsureStarted();
    if (indexed_) {
        const std::vector<AnimatorParameter>& names = indexed_->parameters;
        // The parameter remembers its place from its last use, perhaps with another controller, so
        // the name there is compared first. If it remembers place 2 and this controller has it at
        // 0, the search finds 0 and remembers that.
        std::size_t place = parameter.place_;
        if (place >= names.size() || names[place].name != parameter.name_)
            for (place = 0; place < names.size() && names[place].name != parameter.name_;) ++place;
        if (place < names.size()) {
            parameter.place_ = place;
            return Checked(&Values()[place], parameter.name_, type);
        }
    }
    return Checked(Find(parameter.name_), parameter.name_, type);
}

// Gives the value to write, or null when the types differ, and the setters then change nothing. An
// unknown name gets an entry in extras_, which lasts until the next Restart.
Animator::Value* Animator::Checked(Value* found, std::string_view name,
                                   AnimatorParameter::Type type) {
    if (!found) {
        // Kept all the same, so game code reads back what it set.
        if (controller.controller) Warn(name, "no such parameter");
        return &(extras_[std::string(name)] = Value{0, type});
    }
    if (found->type != type) {
        Warn(name, "the parameter is of another kind");
        return nullptr;
    }
    return found;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Writable(name, AnimatorParameter::Type::Float)) v->number = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Writable(name, AnimatorParameter::Type::Bool)) v->flag = value;
}

void Animator::SetFloat(const AnimatorParam& parameter, float value) {
    if (Value* v = Writable(parameter, AnimatorParameter::Type::Float)) v->number = value;
}

void Animator::SetBool(const AnimatorParam& parameter, bool value) {
    if (Value* v = Writable(parameter, AnimatorParameter::Type::Bool)) v->flag = value;
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Writable(name, AnimatorParameter::Type::Trigger)) v->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Writable(name, AnimatorParameter::Type::Trigger)) v->flag = false;
}

// Being const, this does not start the animator: before the start there are no values, and the
// controller's default is given instead. A parameter of another type reads as 0.
float Animator::GetFloat(std::string_view name) const {
    if (const Value* v = Find(name))
        return v->type == AnimatorParameter::Type::Float ? v->number : 0.0f;
    const AnimatorParameter* p = Controller() ? Controller()->Parameter(name) : nullptr;
    return p && p->type == AnimatorParameter::Type::Float ? p->defaultFloat : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    // A trigger that is set and not yet consumed reads as true too.
    if (const Value* v = Find(name)) return v->type != AnimatorParameter::Type::Float && v->flag;
    const AnimatorParameter* p = Controller() ? Controller()->Parameter(name) : nullptr;
    return p && p->type == AnimatorParameter::Type::Bool && p->defaultBool;
}

// --- States ---

const AnimatorState* Animator::State() const {
    const AnimatorController* ctl = controller.controller.get();
    return ctl && state_ >= 0 ? &ctl->states[static_cast<std::size_t>(state_)] : nullptr;
}

const std::string& Animator::CurrentState() const {
    static const std::string kNone;
    const AnimatorState* s = State();
    return s ? s->name : kNone;
}

// Not wrapped for loops: 5 seconds into a clip of 2 gives 2.5. A clip without length counts as
// finished.
float Animator::NormalizedTime() const {
    const AnimatorState* s = State();
    if (!s) return 0.0f;
    return s->length > 0 ? time_ / s->length : 1.0f;
}

// A time of negative infinity leaves the state alone if it is already playing; a finite time of 0
// or less enters it anew from its beginning. If the animator has not started, the start state is
// entered first, with its hooks, and then left for the one asked for.
void Animator::Play(std::string_view state, float normalizedTime) {
    const auto ctl = controller.controller;
    if (!ctl) {
        Warn(state, "cannot play a state without a controller");
        return;
    }
    EnsureStarted();
    const int index = ctl->StateIndex(state);
    if (index < 0) {
        Warn(state, "no such state");
        return;
    }
    const bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
    if (keep && index == state_) return;
    Enter(index);
    // A hook run by Enter may have played something else, so the time is set only while the asked
    // state is current. For a clip of 2 seconds, 0.5 puts time_ at 1, and look and motion are
    // applied again for that time.
    if (!keep && index == state_ && normalizedTime > 0) {
        time_ = normalizedTime * ctl->states[static_cast<std::size_t>(index)].length;
        fresh_ = false;  // the moments before that time are skipped
        ApplyLook(false);
        ApplyMotion();
    }
}

void Animator::Enter(int index) {
    const auto ctl = controller.controller;  // hooks may swap the controller
    // If this entry is number 5 and a hook plays another state, entries_ becomes 6. The nested
    // call has then made its own change, and this one must stop or it would put its state over the
    // newer one.
    const std::uint64_t entry = ++entries_;
    if (const AnimatorState* old = State()) {
        const std::string left = old->name;
        const std::string onLeave = old->onLeave;
        // state_ is still the old state here. Nothing is checked between listeners, so all of them
        // and the onLeave operation hear of the leaving even if one plays another state. The list
        // is a copy, which lets a listener add or remove listeners meanwhile.
        for (const Listener& l : LiveListeners()) {
            try {
                l.listener->OnStateLeave(*this, left);
            } catch (const std::exception& e) {
                gameObject().engine().ReportError("leaving an animation state", e);
            }
        }
        if (!onLeave.empty()) Call(onLeave, {}, "leaving an animation state");
        if (entries_ != entry) return;  // a hook played another state
    }
    state_ = index;
    time_ = 0;
    fresh_ = true;
    // Forced, as other code may have written to the sprite since. The targets are found before the
    // motion, which needs one for each track, and the enter hooks come last so that they see the
    // object in its new pose.
    ApplyLook(true);
    FindMotionTargets();
    ApplyMotion();
    const std::string entered = State()->name;
    const std::string onEnter = State()->onEnter;
    for (const Listener& l : LiveListeners()) {
        try {
            l.listener->OnStateEnter(*this, entered);
        } catch (const std::exception& e) {
            gameObject().engine().ReportError("entering an animation state", e);
        }
        // Once a listener has played another state, the listeners after it and onEnter are not
        // told of this one.
        if (entries_ != entry) return;
    }
    if (!onEnter.empty()) Call(onEnter, {}, "entering an animation state");
}

// --- Advancing ---

// A condition's parameter comes from the controller, so it is found by its place.
const Animator::Value* Animator::ValueOf(const AnimatorCondition& c) const {
    // The index fits only the controller the values were laid out for; after a swap the name is
    // searched instead.
    if (indexed_ == controller.controller && c.index >= 0 &&
        static_cast<std::size_t>(c.index) < valueCount_)
        return &Values()[static_cast<std::size_t>(c.index)];
    return Find(c.parameter);
}

Animator::Value* Animator::ValueOf(const AnimatorCondition& c) {
    return const_cast<Value*>(std::as_const(*this).ValueOf(c));
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const Value* found = ValueOf(c);
    // An unknown parameter fails every test, IsFalse included.
    if (!found) return false;
    const Value& v = *found;
    switch (c.test) {
        case AnimatorCondition::Test::Greater:
            return v.number > c.threshold;
        case AnimatorCondition::Test::Less:
            return v.number < c.threshold;
        case AnimatorCondition::Test::IsTrue:
        case AnimatorCondition::Test::TriggerSet:
            return v.flag;
        case AnimatorCondition::Test::IsFalse:
            return !v.flag;
    }
    return false;
}

bool Animator::Ready(const AnimatorTransition& t) const {
    // The tolerance absorbs rounding. As the time is not wrapped, an exit time of 0.9 on a loop
    // stays met once it has passed. With neither exit time nor conditions a transition is ready at
    // once.
    if (t.exitTime && NormalizedTime() + 1e-6f < *t.exitTime) return false;
    return std::all_of(t.conditions.begin(), t.conditions.end(),
                       [this](const AnimatorCondition& c) { return Holds(c); });
}

// Triggers are consumed before Enter, because its hooks may set the same trigger again and that
// one must survive. Only triggers this transition tests are cleared.
void Animator::Fire(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.test == AnimatorCondition::Test::TriggerSet) {
            if (Value* v = ValueOf(c)) {
                v->flag = false;
            } else {
                extras_[c.parameter].flag = false;
            }
        }
    Enter(t.to);
}

void Animator::Advance(float seconds) {
    // Holds the controller for the whole call: s and the collected moments point into it, and a
    // hook may swap the field.
    const auto ctl = controller.controller;
    if (!ctl) return;
    // Comes before the test of the step, so an animator on a frozen clock still enters its start
    // state.
    EnsureStarted();
    if (!(seconds > 0)) return;  // a frozen clock moves nothing, fires nothing

    const AnimatorState& s = ctl->states[static_cast<std::size_t>(state_)];
    const float from = time_;
    const bool fromStart = fresh_;
    fresh_ = false;
    // A looping clip's time keeps growing and is wrapped where it is sampled. Other clips stop at
    // their length, after which their moments are no longer due.
    time_ = std::max(0.0f, time_ + seconds * s.speed);
    if (!s.loop) time_ = std::min(time_, s.length);

    const std::uint64_t entry = entries_;
    FireMoments(from, time_, fromStart);
    if (entries_ != entry || controller.controller != ctl) return;  // a moment changed state
    // Before any transition, so a clip that runs out leaves its last pose.
    ApplyMotion();

    // These go before the state's own transitions, and the first one ready wins, so the order in
    // the controller is the priority. Re-entering the current state needs toSelf, or a condition
    // that stays true would restart it at every step.
    for (const AnimatorTransition& t : ctl->anyState) {
        if ((t.to != state_ || t.toSelf) && Ready(t)) {
            Fire(t);
            return;
        }
    }
    for (const AnimatorTransition& t : s.transitions) {
        if (Ready(t)) {
            Fire(t);
            return;
        }
    }
    ApplyLook(false);
}

void Animator::FindMotionTargets() {
    motionTargets_.clear();
    const AnimatorState* s = State();
    if (!s) return;
    // Adds an entry even for a child that is not found, because ApplyMotion pairs targets with
    // tracks by place and searches again for the empty ones.
    for (const AnimatorMotion& m : s->motion)
        motionTargets_.emplace_back(gameObject().Find(m.path));
}

void Animator::ApplyMotion() {
    const AnimatorState* s = State();
    if (!s || s->motion.empty() || motionTargets_.size() != s->motion.size()) return;
    const float t =
        s->loop && s->length > 0 ? std::fmod(time_, s->length) : std::min(time_, s->length);
    for (std::size_t i = 0; i < s->motion.size(); ++i) {
        const AnimatorMotion& m = s->motion[i];
        GameObject* target = motionTargets_[i].Get();
        if (!target) {
            // A child made after the animator, or one that is not there at all.
            target = gameObject().Find(m.path);
            motionTargets_[i] = target;
        }
        if (!target) {
            Warn(m.path, "state \"" + s->name + "\" moves a child that is not there");
            continue;
        }
        Transform& tr = target->transform();
        // Only channels with keys are written, so what an earlier state moved stays where it was
        // left unless this state moves it too.
        if (!m.position.empty()) tr.SetLocalPosition(Sample(m.position, t));
        if (!m.rotation.empty()) tr.SetLocalRotation(Sample(m.rotation, t));
        if (!m.scale.empty()) tr.SetLocalScale(Sample(m.scale, t));
        if (!m.active.empty()) target->SetActive(Sample(m.active, t));
    }
}

void Animator::FireMoments(float from, float to, bool fromStart) {
    const AnimatorState& s = *State();
    if (s.moments.empty()) return;
    // The start is left out and the end included: a moment at 0.4 fires in the step from 0.2 to
    // 0.4 and not again in the next. The first step after an entry includes its start, or a moment
    // at 0 would be lost.
    const auto due = [&](double when) {
        return (when > from || (fromStart && when >= from)) && when <= to;
    };

    std::vector<std::pair<double, const AnimatorState::Moment*>> calls;
    for (const AnimatorState::Moment& m : s.moments) {
        if (!s.loop || s.length <= 0) {
            if (due(m.at)) calls.emplace_back(m.at, &m);
            continue;
        }
        // Every repeat of the clip that the step passed over.
        double k = std::max(0.0, std::floor((static_cast<double>(from) - m.at) / s.length));
        // With a length of 1, a moment at 0.25 and a step from 0.9 to 2.3, k starts at 0: 0.25 is
        // past, 1.25 and 2.25 fire, and 3.25 ends the loop. The guard limits a very short clip to
        // 64 repeats a step.
        for (int guard = 0; guard < 64; ++guard, ++k) {
            const double when = m.at + k * s.length;
            if (when > to) break;
            if (due(when)) calls.emplace_back(when, &m);
        }
    }
    // The calls were gathered moment by moment, each with its repeats, so they are put in time
    // order here; equal times keep the state's order.
    std::stable_sort(calls.begin(), calls.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::uint64_t entry = entries_;
    for (const auto& [when, m] : calls) {
        Call(m->operation, m->argument, "an animation moment");
        // The remaining moments belong to a state that has been left, so they are dropped.
        if (entries_ != entry) return;
    }
}

void Animator::Call(const std::string& operation, const Json& argument, const char* what) {
    // A failing operation is reported and the animator plays on.
    try {
        if (SendOperation(gameObject(), operation, argument) == 0)
            Warn(operation, "no component of the object has this operation");
    } catch (const std::exception& e) {
        gameObject().engine().ReportError(what, e);
    }
}

void Animator::ApplyLook(bool force) {
    const AnimatorState* s = State();
    if (!s) return;
    // The look follows from the state, how many of its frames (in time order) the clip has
    // passed and the first variant that holds; when those are what they were, so is the look.
    std::size_t frames = 0;
    if (!s->frames.empty()) {
        const float t = s->loop && s->length > 0 ? std::fmod(time_, s->length) : time_;
        while (frames < s->frames.size() && s->frames[frames].at <= t + 1e-6f) ++frames;
    }
    std::size_t variant = 0;
    while (variant < s->variants.size() &&
           !std::all_of(s->variants[variant].when.begin(), s->variants[variant].when.end(),
                        [this](const AnimatorCondition& c) { return Holds(c); }))
        ++variant;
    // frames is a count, not an index: with frames at 0, 0.1 and 0.2 and t at 0.15 it is 2.
    // variant equals the size of the list when none holds.
    const LookKey key{s, frames, variant};
    if (!force && lookApplied_ && key == appliedKey_) return;
    appliedKey_ = key;
    AnimatorLook look = s->look;
    for (std::size_t i = 0; i < frames; ++i) look = look.With(s->frames[i].look);
    if (variant < s->variants.size()) look = look.With(s->variants[variant].look);
    // Different keys can give equal looks. Nothing is written then, so a colour set by other code
    // stays until the look changes or a state is entered.
    if (!force && lookApplied_ && look == applied_) return;
    applied_ = look;
    lookApplied_ = true;
    if (look.Empty()) return;
    SpriteRenderer* sprite = sprite_.Get();
    if (!sprite && (sprite = GetComponent<SpriteRenderer>())) sprite_ = sprite;
    if (!sprite) {
        // A UI element (a screen fade, an on-screen button) takes the sprite and colour.
        if (Image* image = GetComponent<Image>()) {
            if (look.sprite) image->sprite = *look.sprite;
            if (look.color) image->color = *look.color;
        }
        return;
    }
    if (look.sprite) {
        // "~_walk_2" is a frame of the object's own sprite, the one it had before any state set
        // one: each player skin walks on its own pictures under one controller.
        if (!baseSprite_) baseSprite_ = sprite->sprite;
        // With "hero" as the base, "~_walk_2" becomes "hero_walk_2". The base is taken once and
        // kept through a Restart, when the renderer may be showing a state's frame.
        sprite->sprite = look.sprite->starts_with('~') ? *baseSprite_ + look.sprite->substr(1)
                                                       : *look.sprite;
    }
    if (look.color) sprite->color = *look.color;
    if (look.flipX) sprite->flipX = *look.flipX;
    if (look.flipY) sprite->flipY = *look.flipY;
}

const std::string& Animator::OwnSprite() const {
    static const std::string none;
    // Without a base no state has set a sprite yet, so the renderer still has the object's own.
    if (baseSprite_) return *baseSprite_;
    const SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    return sprite ? sprite->sprite : none;
}

// --- Listeners ---

void Animator::AddListener(AnimatorStateListener& listener) {
    for (const Listener& l : listeners_)
        if (l.listener == &listener) return;
    // An Object brings its life token, by which LiveListeners drops it after its end. Any other
    // listener has no token and must call RemoveListener before it dies.
    const auto* object = dynamic_cast<const Object*>(&listener);
    listeners_.push_back({&listener, object ? object->Life() : nullptr});
}

void Animator::RemoveListener(AnimatorStateListener& listener) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.listener == &listener; });
}

std::vector<Animator::Listener> Animator::LiveListeners() {
    std::erase_if(listeners_, [](const Listener& l) { return l.life && !l.life->object; });
    return listeners_;
}

// --- Engine hooks ---

void Animator::OnCreate() {
    EnsureStarted();
}

void Animator::OnActivated() {
    gameObject().engine().GetSystem<AnimatorSystem>().Add(*this);
    // Only a return from being inactive restarts, so a state played or values set before the first
    // activation are kept. The restart also puts the parameters back to their defaults.
    if (wasDeactivated_ && !keepStateOnDisable && controller.controller) Restart();
    wasDeactivated_ = false;
}

void Animator::OnDeactivated() {
    // State and values stay as they are and no leave hooks run; the next activation decides
    // whether to start over.
    wasDeactivated_ = true;
}

}  // namespace vb
