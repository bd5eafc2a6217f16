#pragma once
// How many captured log lines of one level contain a part.
#include <string_view>

#include "StrictLog.hpp"

namespace vb::test {

inline int CountLines(const CapturedLog& log, LogLevel level, std::string_view part = {}) {
    int n = 0;
    for (const std::string& line : log.Lines(level))
        if (line.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace vb::test
