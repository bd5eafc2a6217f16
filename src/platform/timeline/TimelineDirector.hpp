#pragma once
// Plays a timeline (Timeline.hpp) on the scene: the cutscene player.
//
// The director maps the timeline's binding names to scene objects
// ("bindings": {"Guard": "Cutscene/Guard"}) and moves them as the tracks
// say. It advances in the animation phase of the frame, before the
// animators (so an animator parameter a track sets counts that frame), by
// the frame time of its update mode: "GameTime" stands still while the game
// clock is stopped, "RealTime" runs on regardless, which is how a cutscene
// plays with the game paused.
//
// Play() starts from 0 (or goes on after Pause()), and shows the timeline's
// first moment at once; Pause() holds where it is; Stop() ends it and puts
// back what the tracks changed (positions, rotations, scales, switched
// objects) as it was before Play(). On reaching the end, "endBehaviour"
// "Hold" leaves the scene as the last moment has it, "Stop" does what Stop()
// does. Either way the director stops playing and tells `onStopped` (also on
// Stop(), never on Pause()). A director switched off (or on an object
// switched off) stops as Stop() does, and Play() does nothing while it is off;
// one destroyed with its scene just ends.
//
// The scene at a given time of the timeline is the same whatever the frame
// rate: continuous tracks are sampled at the time reached, and one-off keys
// (sounds, signals, animator parameters) happen exactly once each, in time
// order, with the continuous tracks set as at the key's own time first.
// SetTime() jumps without playing the one-off keys it passes. The director
// never changes the game clock, and it never plays a track whose binding is
// missing: a bad binding fails the scene load, one destroyed later is
// skipped.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/NamedEnum.hpp"
#include "platform/timeline/Timeline.hpp"

namespace vb {

enum class TimelineUpdateMode { GameTime, RealTime };
enum class TimelineEndBehaviour { Hold, Stop };

template <>
struct EnumNames<TimelineUpdateMode> {
    static constexpr std::pair<TimelineUpdateMode, const char*> names[] = {
        {TimelineUpdateMode::GameTime, "GameTime"}, {TimelineUpdateMode::RealTime, "RealTime"}};
};
template <>
struct FieldTraits<TimelineUpdateMode> : NamedEnumTraits<TimelineUpdateMode> {};
template <>
struct EnumNames<TimelineEndBehaviour> {
    static constexpr std::pair<TimelineEndBehaviour, const char*> names[] = {
        {TimelineEndBehaviour::Hold, "Hold"}, {TimelineEndBehaviour::Stop, "Stop"}};
};
template <>
struct FieldTraits<TimelineEndBehaviour> : NamedEnumTraits<TimelineEndBehaviour> {};

class TimelineDirector : public Component {
  public:
    TimelineRef timeline;
    TimelineUpdateMode updateMode = TimelineUpdateMode::GameTime;
    TimelineEndBehaviour endBehaviour = TimelineEndBehaviour::Hold;
    bool playOnAwake = false;
    std::map<std::string, Ref<GameObject>> bindings;
    std::vector<OperationBinding> onStopped;

    void Describe(Fields& f) override;

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    // Seconds into the timeline.
    float Time() const { return time_; }
    // Jumps to a time and shows it, without the one-off keys in between.
    void SetTime(float seconds);
    float Length() const { return timeline.timeline ? timeline.timeline->length : 0.0f; }

    // Told whenever the director stops playing (the end or Stop()), after
    // `onStopped`. Dropped with `owner`.
    void AddStoppedListener(Component& owner, std::function<void()> listener);

    // Moves the timeline on by `seconds` of its own clock (the engine calls
    // this once a frame with the frame time of the update mode).
    void Advance(float seconds);

    void OnActivated() override;
    void OnStart() override;
    void OnDeactivated() override;

  private:
    enum class State { Stopped, Playing, Paused };
    struct Saved {
        Ref<GameObject> object;
        bool moves = false;
        bool switches = false;
        Vec2 position;
        float rotation = 0;
        Vec2 scale;
        bool active = false;
    };
    struct Listener {
        Ref<Component> owner;
        std::function<void()> call;
    };

    GameObject* Bound(const TimelineTrack& track);
    std::string CheckBindings();
    void Evaluate(float t);
    // Plays the one-off keys in (from, to] (or [from, to] for a fresh start);
    // false when one of them stopped, paused or restarted the director.
    bool FireEvents(float from, float to, bool inclusive);
    void Save();
    void Restore();
    void Finish(bool restore);

    State state_ = State::Stopped;
    float time_ = 0;
    std::uint64_t run_ = 0;  // counts starts and stops, to notice keys that do either
    bool registered_ = false;
    std::vector<Saved> saved_;
    std::vector<Listener> listeners_;

    friend class TimelineSystem;
};

}  // namespace vb
