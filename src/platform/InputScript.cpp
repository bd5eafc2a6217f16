#include "platform/InputScript.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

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
        if (!(words >> verb)) fail("expected down, up, pointer or axis after the frame");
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
        } else {
            fail("unknown action \"" + verb + "\" (down, up, pointer or axis)");
        }
        std::string extra;
        if (words >> extra) fail("unexpected \"" + extra + "\" at the end of the line");
        script.events_.emplace(frame, std::move(e));
    }
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    // A folder opens as a stream that reads nothing: it would pass as an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw std::runtime_error(path + ": is a folder, not an input script");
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
        }
    }
}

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
        out << frame << " pointer " << lastPointer_.x << ' ' << lastPointer_.y << '\n';
    }
    for (const char* axis : {"Horizontal", "Vertical"}) {
        const float v = input.ControllerAxis(axis);
        auto [it, fresh] = lastAxes_.try_emplace(axis, 0.0f);
        if (v != it->second) {
            it->second = v;
            out << frame << " axis " << axis << ' ' << v << '\n';
        }
    }
    text_ += out.str();
}

void InputRecorder::Save(const std::string& path) const {
    std::ofstream out(path);
    out << text_;
    if (!out) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace vb
