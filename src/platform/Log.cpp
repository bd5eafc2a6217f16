/*
 * Sends a log line to the installed sink, or to standard error with a level prefix when there is
 * none. Error lines are counted before that choice, so the count holds even when a sink takes the
 * line.
 */
#include "platform/Log.hpp"

#include <iostream>

namespace vb {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
long& ErrorsWrittenSoFar() {
    static long count = 0;
    return count;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) ++ErrorsWrittenSoFar();
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::cerr << prefix << line << '\n';
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

long Log::ErrorsWritten() { return ErrorsWrittenSoFar(); }

}  // namespace vb
