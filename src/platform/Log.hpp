#pragma once
// The engine's log. Lines go to standard error; tests may install a sink to
// read them back. Every error line is counted, whatever the sink, so a test
// run can tell that the game logged one even while a test reads the lines.
#include <functional>
#include <string>
#include <string_view>

namespace vb {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Replaces the sink (standard error by default); returns the previous one.
    static Sink SetSink(Sink sink);

    // How many error lines have been written since the program started.
    static long ErrorsWritten();
};

}  // namespace vb
