/*
 * Picks one connected pad from the frame's pad events and turns its state into keys, axes and a
 * pointer position on InputState. InputPolled settles the leader before it writes, so a pad that
 * takes the lead is read in that same frame. Write compares each reading with what the pads last
 * wrote, not with InputState, so an unchanged reading overwrites nothing set from elsewhere.
 */
#include "platform/Gamepads.hpp"

#include <algorithm>

namespace vb {

VB_SYSTEM(Gamepads, 5);

namespace {
Vec2 RawStick(const PadState& pad, PadAxis x, PadAxis y) { return {pad.Axis(x), pad.Axis(y)}; }

// Whether this event of a pad is a press that may make it lead.
bool Presses(const PadEvent& e) {
    if (e.kind == PadEvent::Kind::Down) return true;
    if (e.kind != PadEvent::Kind::Axis) return false;
    if (IsTrigger(e.axis)) return e.value > Gamepads::kTriggerDown;
    return std::fabs(e.value) > Gamepads::kDeadZone;
}
}  // namespace

Vec2 Gamepads::Stick(Vec2 raw) {
    const float length = raw.Length();
    // Written as a negation so that a NaN length also reads as rest; past it, length is never zero
    // for the division below.
    if (!(length > kDeadZone)) return {};
    // A raw (0.6, 0) reads (0.6 - 0.2) / 0.8 = 0.5; a corner at (1, 1) is 1.41 long and is capped
    // at 1.
    const float reading = std::min((length - kDeadZone) / (1.0f - kDeadZone), 1.0f);
    return raw * (reading / length);
}

void Gamepads::FollowLeader(InputState& in) {
    leaderPulled_ = false;
    if (leader_ >= 0 && !in.Pad(leader_).connected) {
        leader_ = -1;
        leaderPulled_ = true;
    }
    if (leader_ >= 0) return;
    for (const PadEvent& e : in.PadEvents()) {
        // The pad may have been pulled out later in the same frame, so its present state is
        // checked too.
        if (!Presses(e) || !in.Pad(e.pad).connected) continue;
        leader_ = e.pad;
        return;
    }
}

void Gamepads::Write(InputState& in, const PadState& pad) {
    const auto set = [&](Key key, bool held) {
        bool& was = keys_[static_cast<std::size_t>(key)];
        if (was == held) return;
        was = held;
        in.SetKey(key, held);
    };
    for (std::size_t b = 0; b < pad.buttons.size(); ++b)
        set(PadKey(static_cast<PadButton>(b)), pad.buttons[b]);
    set(Key::PadLeftTrigger, pad.Axis(PadAxis::LeftTrigger) > kTriggerDown);
    set(Key::PadRightTrigger, pad.Axis(PadAxis::RightTrigger) > kTriggerDown);

    const Vec2 move = Stick(RawStick(pad, PadAxis::LeftX, PadAxis::LeftY));
    if (!(move == move_)) {
        move_ = move;
        in.SetControllerAxis("Horizontal", move.x, true);
        in.SetControllerAxis("Vertical", move.y, true);
    }
    const Vec2 aim = Stick(RawStick(pad, PadAxis::RightX, PadAxis::RightY));
    if (!(aim == aim_)) {
        aim_ = aim;
        const Vec2 screen = engine_.ScreenSize();
        // On a 1920 by 1080 screen this is 0.4 * 1080 = 432 pixels.
        const float reach = kAimReach * std::min(screen.x, screen.y);
        if (!(aim == Vec2{})) in.SetPointer(screen * 0.5f + aim.Normalized() * reach, true);
    }
}

void Gamepads::InputPolled() {
    InputState& in = engine_.input();
    FollowLeader(in);
    // No pad leading reads as a pad at rest: what the last one held lets go.
    Write(in, leader_ >= 0 ? in.Pad(leader_) : PadState{});
}

}  // namespace vb
