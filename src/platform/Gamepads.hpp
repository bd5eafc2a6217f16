#pragma once
// Game controllers as the game reads them. Right after input is polled, before
// the bindings (InputBindings.hpp) and the UI see the frame, the pad that
// leads is turned into the input every reader already knows:
//
// * its buttons and d-pad into the controller keys (PadA ... PadRight), and
//   each trigger pressed past half way into PadLeftTrigger or PadRightTrigger;
// * its left stick into the "Horizontal" and "Vertical" axes;
// * its right stick into the pointer, which it puts at kAimReach of the
//   screen's height from the middle, the way the stick points however far it
//   is tilted (the aim and the view follow the pointer); a stick springing
//   back keeps its way until it is inside its dead zone, and then the pointer
//   stays where it was.
//
// A stick reads nothing within kDeadZone of its rest, and from there up to a
// full tilt in the same direction; a tilt never reads more than 1, so a
// diagonal is not a longer push than a straight one.
//
// The pad that leads is the first one pressed (a button, a trigger past half
// way or a stick past its dead zone) while none leads; the others are not
// read, so two pads never fight. It leads until it is pulled out: then what it
// held lets go, LeaderPulled() tells it for that frame, and the next pad
// pressed leads.
//
// What it writes it writes when it changes: a test or an input script may set
// the controller keys, axes or the pointer itself, and the pads leave that
// alone until they change.
#include <array>

#include "platform/Engine.hpp"
#include "platform/Input.hpp"

namespace vb {

class Gamepads : public System {
  public:
    static constexpr float kDeadZone = 0.2f;
    static constexpr float kTriggerDown = 0.5f;
    static constexpr float kAimReach = 0.4f;

    using System::System;

    // The pad that leads, or -1.
    int Leader() const { return leader_; }
    // Whether the pad that led was pulled out this frame.
    bool LeaderPulled() const { return leaderPulled_; }
    // A stick's reading after the dead zone: its length rises from 0 at the
    // dead zone's edge to 1 at a full tilt, in the stick's direction.
    static Vec2 Stick(Vec2 raw);

    void InputPolled() override;

  private:
    void FollowLeader(InputState& in);
    void Write(InputState& in, const PadState& pad);

    int leader_ = -1;
    bool leaderPulled_ = false;
    // What the pads last wrote.
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    Vec2 move_{}, aim_{};
};

}  // namespace vb
