/*
 * Runs a timeline on scene objects as a small state machine: stopped, playing, paused. Starting
 * signs in with the TimelineSystem, records what the tracks may change and shows time 0; each
 * Advance() then fires the keys it passes, samples the tracks and ends the run at the timeline's
 * length. Code called on the way may stop or restart the director, so run_ and state_ are checked
 * again afterwards. Stop() and reaching the end share Finish().
 */
#include "platform/timeline/TimelineDirector.hpp"

#include <algorithm>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/timeline/TimelineSystem.hpp"

namespace vb {

VB_COMPONENT(TimelineDirector);

void TimelineDirector::Describe(Fields& f) {
    f("timeline", timeline)("updateMode", updateMode)("endBehaviour", endBehaviour)(
        "playOnAwake", playOnAwake)("bindings", bindings)("onStopped", onStopped);
    f.Check([this] { return CheckBindings(); });
    f.Operation("Play", &TimelineDirector::Play)
        .Operation("Pause", &TimelineDirector::Pause)
        .Operation("Stop", &TimelineDirector::Stop);
}

// Returns the first problem found, or an empty text when the bindings fit. Unlike Bound(), it
// tells a name that "bindings" lacks from one that leads to no object, so each gets its own
// message.
std::string TimelineDirector::CheckBindings() {
    const Timeline* t = timeline.timeline.get();
    if (!t) return {};
    for (std::size_t i = 0; i < t->tracks.size(); ++i) {
        const TimelineTrack& track = *t->tracks[i];
        const std::string item = "timeline \"" + t->name + "\" track " + std::to_string(i) + " (" +
                                 std::string(track.Kind()) + ")";
        GameObject* bound = &gameObject();
        if (!track.binding.empty()) {
            const auto it = bindings.find(track.binding);
            if (it == bindings.end())
                return item + " is bound to \"" + track.binding +
                       "\", which \"bindings\" does not name";
            bound = it->second.Get();
            if (!bound) return item + ": the binding \"" + track.binding + "\" names no object";
        }
        if (const std::string problem = track.CheckBinding(*bound); !problem.empty())
            return item + " plays on \"" + bound->Path() + "\", but " + problem;
    }
    return {};
}

// Null stands for an unknown name or an object that is gone; the callers here then skip the track.
GameObject* TimelineDirector::Bound(const TimelineTrack& track) {
    if (track.binding.empty()) return &gameObject();
    const auto it = bindings.find(track.binding);
    return it == bindings.end() ? nullptr : it->second.Get();
}

// --- Playing ---

void TimelineDirector::Play() {
    // As with sounds and sequences, a director that is switched off plays nothing.
    if (!timeline.timeline || !IsActiveAndEnabled()) return;
    if (state_ == State::Playing) return;
    // Resuming keeps time_ and saved_, so a later Stop() still puts back the scene from before the
    // first Play().
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    gameObject().engine().GetSystem<TimelineSystem>().Add(*this);
    // Has to come before the first keys and samples, or the tracks' own changes would be recorded
    // as the state to restore.
    Save();
    state_ = State::Playing;
    time_ = 0;
    const std::uint64_t run = ++run_;
    // state_ must already be Playing here, as FireEvents() gives up after firing a key in any
    // other state.
    if (!FireEvents(0, 0, true)) return;
    Evaluate(0);
    // A timeline of length 0 ends within Play(), unless a track has already ended or restarted
    // this run.
    if (run_ == run && Length() <= 0) Finish(endBehaviour == TimelineEndBehaviour::Stop);
}

void TimelineDirector::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void TimelineDirector::Stop() {
    if (state_ == State::Stopped) return;
    Finish(true);
}

void TimelineDirector::SetTime(float seconds) {
    // A key exactly at the new time does not fire later either, because Advance() takes only keys
    // after its starting time.
    time_ = std::clamp(seconds, 0.0f, Length());
    Evaluate(time_);
}

void TimelineDirector::Advance(float seconds) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (state_ != State::Playing || !(seconds > 0)) return;
    const float from = time_;
    // With a length of 5, a step of 0.2 from 4.9 goes to 5 rather than 5.1, and the run ends
    // below.
    const float to = std::min(time_ + seconds, Length());
    const std::uint64_t run = run_;
    time_ = to;
    if (!FireEvents(from, to, false)) return;
    Evaluate(to);
    if (run_ == run && state_ == State::Playing && to >= Length())
        Finish(endBehaviour == TimelineEndBehaviour::Stop);
}

void TimelineDirector::Evaluate(float t) {
    const Timeline* tl = timeline.timeline.get();
    if (!tl) return;
    for (const auto& track : tl->tracks) {
        GameObject* bound = Bound(*track);
        if (!bound) continue;
        // Caught per track, so one that throws does not keep the others from being sampled.
        try {
            track->Evaluate(*bound, t);
        } catch (const std::exception& e) {
            gameObject().engine().ReportError("a timeline track", e);
        }
    }
}

bool TimelineDirector::FireEvents(float from, float to, bool inclusive) {
    const Timeline* tl = timeline.timeline.get();
    const std::uint64_t run = run_;
    // The list may be long: start at the first key after `from`.
    auto it = std::lower_bound(tl->events.begin(), tl->events.end(), from,
                               [](const Timeline::Event& e, float t) { return e.at < t; });
    for (; it != tl->events.end() && it->at <= to; ++it) {
        // The search, which needs the events sorted by time, also finds keys equal to `from`. A
        // step from 1.0 to 1.5 skips a key at 1.0, which belongs to the step before, and fires one
        // at 1.5.
        if (!inclusive && it->at <= from) continue;
        const TimelineTrack& track = *tl->tracks[it->track];
        GameObject* bound = Bound(track);
        if (!bound) continue;
        Evaluate(it->at);
        try {
            track.Fire(*bound, it->key);
        } catch (const std::exception& e) {
            gameObject().engine().ReportError("a timeline key", e);
        }
        if (run_ != run || state_ != State::Playing) return false;
    }
    return true;
}

void TimelineDirector::Finish(bool restore) {
    // A new number makes a FireEvents() or Advance() still running further up the call stack drop
    // the rest of its work.
    ++run_;
    // Set before Restore(), which may switch off the director's own object: a Stop() arriving from
    // there then returns at once.
    state_ = State::Stopped;
    if (restore) {
        Restore();
        time_ = 0;
    }
    saved_.clear();
    // Taken before onStopped is invoked, so an operation there that plays the director again also
    // keeps the listeners from being told of the old run.
    const std::uint64_t run = run_;
    for (const OperationBinding& b : onStopped) {
        try {
            b.Invoke();
        } catch (const std::exception& e) {
            gameObject().engine().ReportError("a timeline's onStopped", e);
        }
    }
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
        if (run_ != run) return;  // a listener played it again
        if (!l.owner) continue;
        try {
            l.call();
        } catch (const std::exception& e) {
            gameObject().engine().ReportError("a timeline's stop listener", e);
        }
    }
}

void TimelineDirector::AddStoppedListener(Component& owner, std::function<void()> listener) {
    listeners_.push_back({Ref<Component>(owner), std::move(listener)});
}

// --- What Stop() puts back ---

void TimelineDirector::Save() {
    saved_.clear();
    const Timeline* tl = timeline.timeline.get();
    for (const auto& track : tl->tracks) {
        if (!track->MovesObject() && !track->SwitchesObject()) continue;
        GameObject* bound = Bound(*track);
        if (!bound) continue;
        auto it = std::find_if(saved_.begin(), saved_.end(),
                               [&](const Saved& s) { return s.object.Get() == bound; });
        // One record per object: a moving track and a switching track on the same object share it
        // with both flags set, and Restore() puts back only the flagged parts.
        if (it == saved_.end()) {
            const Transform& tr = bound->transform();
            saved_.push_back({Ref<GameObject>(bound), false, false, tr.LocalPosition(),
                              tr.LocalRotation(), tr.LocalScale(), bound->ActiveSelf()});
            it = saved_.end() - 1;
        }
        it->moves = it->moves || track->MovesObject();
        it->switches = it->switches || track->SwitchesObject();
    }
}

void TimelineDirector::Restore() {
    for (const Saved& s : saved_) {
        GameObject* o = s.object.Get();
        if (!o || o->IsDestroyPending()) continue;
        if (s.moves) {
            o->transform().SetLocalPosition(s.position);
            o->transform().SetLocalRotation(s.rotation);
            o->transform().SetLocalScale(s.scale);
        }
        if (s.switches) o->SetActive(s.active);
    }
}

// --- Engine hooks ---

void TimelineDirector::OnActivated() {
    if (state_ != State::Stopped) gameObject().engine().GetSystem<TimelineSystem>().Add(*this);
}

void TimelineDirector::OnStart() {
    if (playOnAwake) Play();
}

void TimelineDirector::OnDeactivated() {
    if (gameObject().IsDestroyPending()) {
        // Going with its scene: nothing is left to put back or tell.
        state_ = State::Stopped;
        saved_.clear();
        return;
    }
    Stop();
}

}  // namespace vb
