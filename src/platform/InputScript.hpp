#pragma once
// Input scripts: plain text, one event a line, played frame by frame.
//
//   # comments and blank lines are skipped
//   1 down D            frame 1: D goes down (held until it goes up)
//   30 up D
//   31 pointer 640 360  the pointer moves (screen pixels, origin at the
//                       bottom-left corner, y upwards)
//   32 down Mouse0      left mouse button
//   40 axis Horizontal 0.5   a game controller's stick (Horizontal or Vertical)
//   50 touch down 0 200 160  finger 0 goes down at (200, 160) (screen pixels)
//   51 touch move 0 240 160  and moves; fingers keep their id until they lift
//   60 touch up 0 240 160    (cancel in place of up: the system took it away)
//   70 pad down A            a game controller's button goes down (A B X Y
//                            Back Start LeftShoulder RightShoulder DpadUp
//                            DpadDown DpadLeft DpadRight) and later up
//   71 pad axis LeftX 0.6    and its axes: LeftX LeftY RightX RightY (-1 to 1,
//                            y up) and LeftTrigger RightTrigger (0 to 1)
//   80 pad 1 down Start      a second controller: pads 0 to 3, 0 unless named
//   90 pad 1 pull            pulled out (what it held lets go); plug puts it
//                            back, and its first event plugs it in anyway
//
// Frames count from 1, the first frame the engine runs. The recorder writes
// the same format, so a recorded session replays exactly with the same seed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Input.hpp"

namespace vb {

struct InputEvent {
    enum class Kind { Down, Up, Pointer, Axis, Touch, Pad };
    Kind kind;
    Key key = Key::None;
    Vec2 pointer{};
    std::string axis;
    float value = 0.0f;
    TouchEvent touch{};
    PadEvent pad{};
    int line = 0;
};

class InputScript {
public:
    // Throws std::runtime_error naming the line of a bad entry (a finger that
    // moves or lifts while not down, or goes down twice, is one; so is a pad
    // plugged in while it is in, or pulled out while it is out).
    static InputScript Parse(const std::string& text, const std::string& fileName);
    static InputScript Load(const std::string& path);

    void Apply(InputState& input, std::uint64_t frame) const;
    std::uint64_t LastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }
    const std::multimap<std::uint64_t, InputEvent>& Events() const { return events_; }

private:
    void CheckFingers(const std::string& fileName) const;
    void CheckPads(const std::string& fileName) const;
    std::multimap<std::uint64_t, InputEvent> events_;
};

// Watches the input frame by frame and writes what changed.
class InputRecorder {
public:
    void Capture(const InputState& input, std::uint64_t frame);
    std::string Text() const { return text_; }
    void Save(const std::string& path) const;

private:
    std::string text_ = "# vaultbreak input script\n";
    Vec2 lastPointer_{};
    bool anyPointer_ = false;
    std::map<std::string, float> lastAxes_;
};

}  // namespace vb
