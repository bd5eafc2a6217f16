/*
 * Turns a text of frame-numbered input lines into events, replays them into an InputState, and
 * writes the same kind of text back from live input. Load reads a file and hands it to Parse,
 * which stores the events by frame and then follows them in frame order to see that fingers and
 * pads are used consistently. Apply sends one frame's events and leaves the script as it was. In
 * the other direction, Capture adds a frame's lines to a buffer that Save writes out. What cannot
 * be read, parsed or written ends in a std::runtime_error naming the file.
 */
#include "platform/InputScript.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/storage/FileStore.hpp"

namespace vb {
namespace {
using Fail = std::function<void(const std::string&)>;

// What follows "pad": [N] plug | pull | down BUTTON | up BUTTON | axis AXIS VALUE.
PadEvent ParsePad(std::istringstream& words, const Fail& fail) {
    // Relies on fail throwing: the button and axis below are dereferenced right after their
    // checks, with no other way out if the name was unknown.
    PadEvent e;
    std::string verb;
    words >> verb;
    if (!verb.empty() && std::all_of(verb.begin(), verb.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // The length is tested first, so std::stoi sees two digits at most and cannot overflow.
        if (verb.size() > 2 || std::stoi(verb) >= InputState::kPads)
            fail("pads are numbered 0 to " + std::to_string(InputState::kPads - 1));
        e.pad = std::stoi(verb);
        // Extraction at the end of the line leaves the string as it was, so without the clear a
        // bare "pad 1" would be reported as having the verb "1".
        verb.clear();
        words >> verb;
    }
    if (verb == "plug" || verb == "pull") {
        e.kind = verb == "plug" ? PadEvent::Kind::Plug : PadEvent::Kind::Pull;
    } else if (verb == "down" || verb == "up") {
        e.kind = verb == "down" ? PadEvent::Kind::Down : PadEvent::Kind::Up;
        std::string name;
        if (!(words >> name)) fail("pad " + verb + " needs a button");
        const auto button = PadButtonFromName(name);
        if (!button)
            fail("unknown pad button \"" + name +
                 "\" (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, "
                 "DpadLeft or DpadRight)");
        e.button = *button;
    } else if (verb == "axis") {
        e.kind = PadEvent::Kind::Axis;
        std::string name;
        if (!(words >> name >> e.value)) fail("pad axis needs a name and a value");
        const auto axis = PadAxisFromName(name);
        if (!axis)
            fail("unknown pad axis \"" + name +
                 "\" (LeftX, LeftY, RightX, RightY, LeftTrigger or RightTrigger)");
        e.axis = *axis;
        const float lowest = IsTrigger(e.axis) ? 0.0f : -1.0f;
        // Asks whether the value is inside the range and negates that, so a NaN fails too. A
        // trigger at -0.5 is refused because its lowest is 0, while a stick axis at -0.5 passes.
        if (!(e.value >= lowest && e.value <= 1.0f))
            fail("the pad axis " + name + " goes from " + (IsTrigger(e.axis) ? "0" : "-1") +
                 " to 1");
    } else {
        fail("pad is followed by plug, pull, down, up or axis, not \"" + verb + "\"");
    }
    return e;
}
}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A comment may follow an event: "12 down W # go" is read as "12 down W ". A line left
        // with no words is skipped below, but has already been counted, so the numbers in messages
        // match the file.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameWord, verb;
        if (!(words >> frameWord)) continue;
        const auto fail = [&](const std::string& why) {
            throw std::runtime_error(fileName + ":" + std::to_string(number) + ": " + why);
        };
        std::uint64_t frame = 0;
        // Digits only: stoull would take "-3" and wrap it to a frame far away.
        if (!std::all_of(frameWord.begin(), frameWord.end(), [](char c) { return c >= '0' && c <= '9'; }))
            fail("a line starts with a frame number, not \"" + frameWord + "\"");
        // Only digits get here and there is at least one, so the one thing std::stoull can still
        // throw is out_of_range, for a number too big for its type.
        try {
            frame = std::stoull(frameWord);
        } catch (const std::out_of_range&) {
            fail("the frame " + frameWord + " is too far");
        }
        if (frame == 0) fail("frames count from 1");
        if (!(words >> verb)) fail("expected down, up, pointer, axis, touch or pad after the frame");
        // Made afresh for each line, so no field of an earlier event leaks into this one.
        InputEvent e{};
        if (verb == "down" || verb == "up") {
            std::string name;
            if (!(words >> name)) fail(verb + " needs a key");
            const auto key = KeyFromName(name);
            if (!key) fail("unknown key \"" + name + "\"");
            e.kind = verb == "down" ? InputEvent::Kind::Down : InputEvent::Kind::Up;
            e.key = *key;
        } else if (verb == "pointer") {
            e.kind = InputEvent::Kind::Pointer;
            // Both numbers must parse and be finite. There is no upper or lower limit, as the
            // parser does not know the screen's size.
            if (!(words >> e.pointer.x >> e.pointer.y) || !std::isfinite(e.pointer.x) ||
                !std::isfinite(e.pointer.y))
                fail("pointer needs x and y");
        } else if (verb == "axis") {
            e.kind = InputEvent::Kind::Axis;
            if (!(words >> e.axis >> e.value)) fail("axis needs a name and a value");
            if (e.axis != "Horizontal" && e.axis != "Vertical")
                fail("unknown axis \"" + e.axis + "\" (Horizontal or Vertical)");
            if (!(e.value >= -1.0f && e.value <= 1.0f)) fail("an axis goes from -1 to 1");
        } else if (verb == "touch") {
            e.kind = InputEvent::Kind::Touch;
            std::string phase;
            words >> phase;
            if (phase == "down") {
                e.touch.phase = TouchEvent::Phase::Down;
            } else if (phase == "move") {
                e.touch.phase = TouchEvent::Phase::Move;
            } else if (phase == "up") {
                e.touch.phase = TouchEvent::Phase::Up;
            } else if (phase == "cancel") {
                e.touch.phase = TouchEvent::Phase::Cancel;
            } else {
                fail("touch is followed by down, move, up or cancel, not \"" + phase + "\"");
            }
            if (!(words >> e.touch.id >> e.touch.position.x >> e.touch.position.y) ||
                !std::isfinite(e.touch.position.x) || !std::isfinite(e.touch.position.y))
                fail("touch " + phase + " needs a finger number, x and y");
            if (e.touch.id < 0) fail("finger numbers start at 0");
        } else if (verb == "pad") {
            e.kind = InputEvent::Kind::Pad;
            e.pad = ParsePad(words, fail);
        } else {
            fail("unknown action \"" + verb + "\" (down, up, pointer, axis, touch or pad)");
        }
        // A word left over is an error: "5 down W A" is refused, where otherwise the A would be
        // silently dropped.
        std::string extra;
        if (words >> extra) fail("unexpected \"" + extra + "\" at the end of the line");
        // Kept for the checks after the loop, which need to name the line when the text itself is
        // gone.
        e.line = number;
        script.events_.emplace(frame, std::move(e));
    }
    // These wait until all lines are in, since a line further down may belong to an earlier frame.
    script.CheckFingers(fileName);
    script.CheckPads(fileName);
    return script;
}

// Lines may come in any order, so the fingers are followed in frame order.
void InputScript::CheckFingers(const std::string& fileName) const {
    // The fingers touching at this point of the walk. Down needs a finger that is not in the set,
    // and move, up and cancel need one that is; up and cancel take it out, so its number can be
    // used again. A finger still down at the end is accepted.
    std::set<int> down;
    for (const auto& [frame, e] : events_) {
        if (e.kind != InputEvent::Kind::Touch) continue;
        const std::string where = fileName + ":" + std::to_string(e.line) + ": finger " +
                                  std::to_string(e.touch.id);
        if (e.touch.phase == TouchEvent::Phase::Down) {
            if (!down.insert(e.touch.id).second)
                throw std::runtime_error(where + " is already down at frame " + std::to_string(frame));
        } else if (!down.count(e.touch.id)) {
            throw std::runtime_error(where + " is not down at frame " + std::to_string(frame));
        } else if (e.touch.phase != TouchEvent::Phase::Move) {
            down.erase(e.touch.id);
        }
    }
}

// As InputState::ApplyPad takes them: any event but a pull plugs a pad in.
void InputScript::CheckPads(const std::string& fileName) const {
    // The pads plugged in so far. Since a button or axis event counts as plugging in, "3 pad down
    // A" followed by "4 pad plug" fails, while a pull at frame 4 would be fine.
    std::set<int> in;
    for (const auto& [frame, e] : events_) {
        if (e.kind != InputEvent::Kind::Pad) continue;
        const std::string where = fileName + ":" + std::to_string(e.line) + ": pad " +
                                  std::to_string(e.pad.pad);
        switch (e.pad.kind) {
            case PadEvent::Kind::Plug:
                if (!in.insert(e.pad.pad).second)
                    throw std::runtime_error(where + " is already plugged in at frame " +
                                             std::to_string(frame));
                break;
            case PadEvent::Kind::Pull:
                if (!in.erase(e.pad.pad))
                    throw std::runtime_error(where + " is not plugged in at frame " +
                                             std::to_string(frame));
                break;
            default:
                in.insert(e.pad.pad);
                break;
        }
    }
}

InputScript InputScript::Load(const std::string& path) {
    // A folder opens as a stream that reads nothing (it would pass as an empty script), and a
    // pipe's opening waits for a writer that may never come.
    if (const std::string kind = NonFileKind(path); !kind.empty())
        throw std::runtime_error(path + ": is " + kind + ", not an input script");
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    // An empty file inserts nothing and only sets the failbit of text, which leaves an empty
    // string and so a script with no events.
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// Looks up exactly this frame and keeps no position, so the caller has to pass every frame number:
// events of a skipped frame are not made up for later.
void InputScript::Apply(InputState& input, std::uint64_t frame) const {
    const auto [first, last] = events_.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        const InputEvent& e = it->second;
        switch (e.kind) {
            case InputEvent::Kind::Down: input.SetKey(e.key, true); break;
            case InputEvent::Kind::Up: input.SetKey(e.key, false); break;
            case InputEvent::Kind::Pointer: input.SetPointer(e.pointer); break;
            case InputEvent::Kind::Axis: input.SetControllerAxis(e.axis, e.value); break;
            case InputEvent::Kind::Touch: input.ApplyTouch(e.touch); break;
            case InputEvent::Kind::Pad: input.ApplyPad(e.pad); break;
        }
    }
}

namespace {
// The shortest text that reads back as the same float, so a replay is exact.
std::string Exact(float v) {
    char text[32];
    // std::to_chars writes no terminating zero, so the string is cut at the returned end. 32
    // characters are ample for the shortest form of a float, and the result does not depend on the
    // locale.
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}
}  // namespace

// Meant to run once a frame: the pointer and axes are compared with what the previous call saw,
// and only changes become lines.
void InputRecorder::Capture(const InputState& input, std::uint64_t frame) {
    std::ostringstream out;
    for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i) {
        // The pads' own keys change after the input feeds have run (Gamepads),
        // so what is seen here came from the script or the backend's keys.
        const Key key = static_cast<Key>(i);
        if (input.WentDown(key)) out << frame << " down " << KeyName(key) << '\n';
        if (input.WentUp(key)) out << frame << " up " << KeyName(key) << '\n';
    }
    // What the pads set (after last frame's capture) their own lines make again.
    if (!anyPointer_ || !(input.Pointer() == lastPointer_)) {
        // Remembered even when a pad moved the pointer and no line is written, so the next
        // comparison starts from where it really is.
        lastPointer_ = input.Pointer();
        // The first capture writes the pointer whoever set it, which gives the replay its starting
        // position.
        if (!anyPointer_ || !input.PointerByPad())
            out << frame << " pointer " << Exact(lastPointer_.x) << ' ' << Exact(lastPointer_.y) << '\n';
        anyPointer_ = true;
    }
    for (const char* axis : {"Horizontal", "Vertical"}) {
        const float v = input.ControllerAxis(axis);
        // An axis counts as 0 before its first capture, so one at rest writes nothing. The values
        // 0, 0.5, 0.5, 0 over four frames give two lines, one for 0.5 and one for the return to 0.
        auto [it, fresh] = lastAxes_.try_emplace(axis, 0.0f);
        if (v != it->second) {
            it->second = v;
            if (!input.ControllerAxisByPad(axis)) out << frame << " axis " << axis << ' ' << Exact(v) << '\n';
        }
    }
    for (const TouchEvent& t : input.TouchEvents()) {
        // Indexed by the value of TouchEvent::Phase, so the words must stay in the order of that
        // enum and be the ones Parse accepts.
        static constexpr const char* kPhases[] = {"down", "move", "up", "cancel"};
        out << frame << " touch " << kPhases[static_cast<int>(t.phase)] << ' ' << t.id << ' '
            << Exact(t.position.x) << ' ' << Exact(t.position.y) << '\n';
    }
    for (const PadEvent& p : input.PadEvents()) {
        out << frame << " pad ";
        // Pad 0 goes without its number, as in "7 pad down A"; another pad gives "7 pad 1 down A".
        if (p.pad != 0) out << p.pad << ' ';
        switch (p.kind) {
            case PadEvent::Kind::Plug: out << "plug"; break;
            case PadEvent::Kind::Pull: out << "pull"; break;
            case PadEvent::Kind::Down: out << "down " << PadButtonName(p.button); break;
            case PadEvent::Kind::Up: out << "up " << PadButtonName(p.button); break;
            case PadEvent::Kind::Axis: out << "axis " << PadAxisName(p.axis) << ' ' << Exact(p.value); break;
        }
        out << '\n';
    }
    text_ += out.str();
}

void InputRecorder::Save(const std::string& path) const {
    std::ofstream out(path);
    out << text_;
    // One check covers opening and writing, since a stream that failed to open stays failed
    // through the output.
    if (!out) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace vb
