/*
 * Keeps the list of reasons the clock is stopped for and derives the time scale from it. Hold,
 * Release and Prune edit the list and then Apply writes 0 or 1. The queries skip entries whose
 * holder has died, so their answers are right even before Prune has run. AfterFrame separately
 * measures how long the clock has stood still with nothing showing.
 */
#include "platform/ClockStops.hpp"

#include <algorithm>

#include "platform/Component.hpp"
#include "platform/Time.hpp"

namespace vb {

VB_SYSTEM(ClockStops, 5);

namespace {
std::string NameOf(const Object& o) {
    if (const auto* object = dynamic_cast<const GameObject*>(&o)) return object->Path();
    if (const auto* component = dynamic_cast<const Component*>(&o))
        return component->gameObject().Path();
    return "?";
}
}  // namespace

void ClockStops::Hold(const Object& holder, std::string_view reason, Showing showing) {
    const auto held = std::find_if(stops_.begin(), stops_.end(),
                                   [&](const Stop& s) { return s.Is(&holder, reason); });
    if (held != stops_.end()) {
        // An empty `showing` leaves the way out given earlier in place.
        if (showing) held->showing = std::move(showing);
    } else {
        stops_.push_back({holder.Life(), NameOf(holder), std::string(reason), std::move(showing)});
    }
    Apply();
}

void ClockStops::Release(const Object& holder, std::string_view reason) {
    const auto before = stops_.size();
    std::erase_if(stops_, [&](const Stop& s) { return s.Is(&holder, reason); });
    // Releasing a reason that is not held must not reach Apply, or it would overwrite a time scale
    // set by hand.
    if (stops_.size() != before) Apply();
}

bool ClockStops::Holds(const Object& holder, std::string_view reason) const {
    return std::any_of(stops_.begin(), stops_.end(),
                       [&](const Stop& s) { return s.Is(&holder, reason); });
}

bool ClockStops::Stopped() const {
    return StoppedByOthers();
}

bool ClockStops::StoppedByOthers(const Object* holder, std::string_view reason) const {
    return std::any_of(stops_.begin(), stops_.end(), [&](const Stop& s) {
        return s.Alive() && !(holder && s.Is(holder, reason));
    });
}

std::vector<std::string> ClockStops::Reasons() const {
    std::vector<std::string> out;
    for (const Stop& s : stops_)
        if (s.Alive()) out.push_back(s.reason + " (" + s.name + ")");
    return out;
}

bool ClockStops::Shows(const Stop& stop) const {
    if (!stop.Alive()) return false;
    if (stop.showing) return stop.showing();
    const auto* object = dynamic_cast<const GameObject*>(stop.holder->object);
    // A holder that is a component fails this cast, so without a `showing` of its own it counts as
    // not showing.
    return object && object->ActiveInHierarchy();
}

bool ClockStops::AnyShowing() const {
    return std::any_of(stops_.begin(), stops_.end(), [this](const Stop& s) { return Shows(s); });
}

void ClockStops::AfterFrame() {
    // Tests the scale itself, so a 0 set by hand counts too. One showing reason resets the count
    // to zero.
    if (Time::TimeScale() == 0.0f && !AnyShowing())
        noWayOut_ += engine_.clock().unscaledDelta;
    else
        noWayOut_ = 0.0;
}

void ClockStops::Prune() {
    const auto before = stops_.size();
    std::erase_if(stops_, [](const Stop& s) { return !s.Alive(); });
    if (stops_.size() != before) Apply();
}

void ClockStops::Apply() {
    Time::SetTimeScale(Stopped() ? 0.0f : 1.0f);
}

}  // namespace vb
