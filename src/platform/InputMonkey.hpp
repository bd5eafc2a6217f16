#pragma once
// Random input for soaking the game: a few events a frame (keys and mouse
// buttons pressed and let go, the pointer jumping about, the controller axes
// set directly, two game controllers pressed, tilted, pulled out and plugged
// in again, and on the phone fingers going down, dragging and lifting), from a
// generator of its own, so the same seed hammers the same way whatever the
// game itself draws. It holds no scene: it goes on through every scene change.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/Input.hpp"

namespace vb {

class InputMonkey {
  public:
    // `touches`: fingers too (the mobile build); `screen`: the pixel size pointers and fingers land in.
    InputMonkey(std::uint64_t seed, bool touches, Vec2 screen);

    void Apply(InputState& input, std::uint64_t frame);

    // Up to this many events a frame.
    static constexpr int kEventsPerFrame = 3;

  private:
    struct Press {
        Key key;
        std::uint64_t until;  // the frame it is let go
    };
    struct Finger {
        int id;
        Vec2 at;
        std::uint64_t until;
    };

    Vec2 Anywhere();
    void PressKey(InputState& input, std::uint64_t frame);
    void Fingers(InputState& input, std::uint64_t frame);
    void Pads(InputState& input);

    std::mt19937_64 random_;
    bool touches_;
    Vec2 screen_;
    std::vector<Press> held_;
    std::vector<Finger> fingers_;
    int nextFinger_ = 0;
};

}  // namespace vb
