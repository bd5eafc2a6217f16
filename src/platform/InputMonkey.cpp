#include "platform/InputMonkey.hpp"

#include <algorithm>

namespace vb {

namespace {
constexpr int kMaxFingers = 3;
constexpr std::uint64_t kLongestPress = 90;  // frames
}  // namespace

InputMonkey::InputMonkey(std::uint64_t seed, bool touches, Vec2 screen)
    : random_(seed), touches_(touches), screen_(screen) {}

Vec2 InputMonkey::Anywhere() {
    std::uniform_real_distribution<float> x(0.0f, screen_.x), y(0.0f, screen_.y);
    return {x(random_), y(random_)};
}

void InputMonkey::PressKey(InputState& input, std::uint64_t frame) {
    // Any key at all, the mouse buttons among them; held for a tap or a long push.
    std::uniform_int_distribution<int> key(1, static_cast<int>(Key::Count) - 1);
    std::uniform_int_distribution<std::uint64_t> length(1, kLongestPress);
    const Key k = static_cast<Key>(key(random_));
    // Also keeps one entry per key in held_: with a second, the earlier end frame would cut the
    // later press short.
    if (input.Held(k) || input.WentUp(k)) return;  // held, or let go this very frame
    input.SetKey(k, true);
    held_.push_back({k, frame + length(random_)});
}

void InputMonkey::Fingers(InputState& input, std::uint64_t frame) {
    std::uniform_int_distribution<int> what(0, 2);
    std::uniform_int_distribution<std::uint64_t> length(1, kLongestPress);
    // With no finger down one is always added; otherwise about one event in three adds a finger,
    // until three are down and every event is a drag.
    if (fingers_.empty() || (what(random_) == 0 && static_cast<int>(fingers_.size()) < kMaxFingers)) {
        Finger f{nextFinger_++, Anywhere(), frame + length(random_)};
        // A touch the input turns down is not tracked, so no move or lift follows for it.
        if (input.ApplyTouch({TouchEvent::Phase::Down, f.id, f.at})) fingers_.push_back(f);
        return;
    }
    // A finger drags a little way, staying on the screen.
    std::uniform_int_distribution<std::size_t> which(0, fingers_.size() - 1);
    std::normal_distribution<float> step(0.0f, 40.0f);
    Finger& f = fingers_[which(random_)];
    f.at = {std::clamp(f.at.x + step(random_), 0.0f, screen_.x),
            std::clamp(f.at.y + step(random_), 0.0f, screen_.y)};
    input.ApplyTouch({TouchEvent::Phase::Move, f.id, f.at});
}

void InputMonkey::Pads(InputState& input) {
    // Two controllers: once in a while one is pulled out (its next event plugs
    // it in again; a pull pauses a level, so not often); mostly they tilt, and
    // press or let go of a button.
    const int pad = std::uniform_int_distribution<int>(0, 1)(random_);
    const int what = std::uniform_int_distribution<int>(0, 99)(random_);
    if (what == 0) {
        input.ApplyPad({PadEvent::Kind::Pull, pad});
    } else if (what < 40) {
        const auto button = static_cast<PadButton>(std::uniform_int_distribution<int>(
            0, static_cast<int>(PadButton::Count) - 1)(random_));
        input.ApplyPad({what % 2 ? PadEvent::Kind::Down : PadEvent::Kind::Up, pad, button});
    } else {
        const auto axis = static_cast<PadAxis>(
            std::uniform_int_distribution<int>(0, static_cast<int>(PadAxis::Count) - 1)(random_));
        const float value = std::uniform_real_distribution<float>(IsTrigger(axis) ? 0.0f : -1.0f, 1.0f)(random_);
        input.ApplyPad({PadEvent::Kind::Axis, pad, PadButton::A, axis, value});
    }
}

void InputMonkey::Apply(InputState& input, std::uint64_t frame) {
    // Let go of what was held long enough.
    std::erase_if(held_, [&](const Press& p) {
        if (p.until > frame) return false;
        input.SetKey(p.key, false);
        return true;
    });
    std::erase_if(fingers_, [&](const Finger& f) {
        if (f.until > frame) return false;
        input.ApplyTouch({TouchEvent::Phase::Up, f.id, f.at});
        return true;
    });

    std::uniform_int_distribution<int> count(0, kEventsPerFrame);
    std::uniform_int_distribution<int> kind(0, touches_ ? 4 : 3);
    std::uniform_real_distribution<float> stick(-1.0f, 1.0f);
    for (int n = count(random_); n > 0; --n) {
        switch (kind(random_)) {
            case 0:
            case 1: PressKey(input, frame); break;
            case 2: input.SetPointer(Anywhere()); break;
            case 3:
                if (std::uniform_int_distribution<int>(0, 1)(random_)) {
                    Pads(input);
                } else {
                    input.SetControllerAxis(std::uniform_int_distribution<int>(0, 1)(random_) ? "Horizontal" : "Vertical",
                                            stick(random_));
                }
                break;
            default: Fingers(input, frame); break;
        }
    }
}

}  // namespace vb
