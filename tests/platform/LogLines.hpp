#pragma once
// Collects the engine's log lines for the life of the guard.
#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace vb::test {

class LogLines {
  public:
    LogLines()
        : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
              lines.push_back({level, std::string(line)});
          })) {}
    ~LogLines() { Log::SetSink(std::move(previous_)); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // The lines of one level that contain `part`.
    int Count(LogLevel level, std::string_view part = {}) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.level == level && l.text.find(part) != std::string::npos) ++n;
        return n;
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

  private:
    Log::Sink previous_;
};

}  // namespace vb::test
