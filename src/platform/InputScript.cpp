#include "platform/InputScript.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/storage/FileStore.hpp"

namespace vb {

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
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
        try {
            frame = std::stoull(frameWord);
        } catch (const std::out_of_range&) {
            fail("the frame " + frameWord + " is too far");
        }
        if (frame == 0) fail("frames count from 1");
        if (!(words >> verb)) fail("expected down, up, pointer, axis or touch after the frame");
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
        } else {
            fail("unknown action \"" + verb + "\" (down, up, pointer, axis or touch)");
        }
        std::string extra;
        if (words >> extra) fail("unexpected \"" + extra + "\" at the end of the line");
        e.line = number;
        script.events_.emplace(frame, std::move(e));
    }
    script.CheckFingers(fileName);
    return script;
}

// Lines may come in any order, so the fingers are followed in frame order.
void InputScript::CheckFingers(const std::string& fileName) const {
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

InputScript InputScript::Load(const std::string& path) {
    // A folder opens as a stream that reads nothing (it would pass as an empty script), and a
    // pipe's opening waits for a writer that may never come.
    if (const std::string kind = NonFileKind(path); !kind.empty())
        throw std::runtime_error(path + ": is " + kind + ", not an input script");
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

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
        }
    }
}

namespace {
// The shortest text that reads back as the same float, so a replay is exact.
std::string Exact(float v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}
}  // namespace

void InputRecorder::Capture(const InputState& input, std::uint64_t frame) {
    std::ostringstream out;
    for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i) {
        const Key key = static_cast<Key>(i);
        if (input.WentDown(key)) out << frame << " down " << KeyName(key) << '\n';
        if (input.WentUp(key)) out << frame << " up " << KeyName(key) << '\n';
    }
    if (!anyPointer_ || !(input.Pointer() == lastPointer_)) {
        anyPointer_ = true;
        lastPointer_ = input.Pointer();
        out << frame << " pointer " << Exact(lastPointer_.x) << ' ' << Exact(lastPointer_.y) << '\n';
    }
    for (const char* axis : {"Horizontal", "Vertical"}) {
        const float v = input.ControllerAxis(axis);
        auto [it, fresh] = lastAxes_.try_emplace(axis, 0.0f);
        if (v != it->second) {
            it->second = v;
            out << frame << " axis " << axis << ' ' << Exact(v) << '\n';
        }
    }
    for (const TouchEvent& t : input.TouchEvents()) {
        static constexpr const char* kPhases[] = {"down", "move", "up", "cancel"};
        out << frame << " touch " << kPhases[static_cast<int>(t.phase)] << ' ' << t.id << ' '
            << Exact(t.position.x) << ' ' << Exact(t.position.y) << '\n';
    }
    text_ += out.str();
}

void InputRecorder::Save(const std::string& path) const {
    std::ofstream out(path);
    out << text_;
    if (!out) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace vb
