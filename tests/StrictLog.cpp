/*
 * Fails a test when the engine logs an error the test did not announce, or when an announced one
 * never comes. The listener calls Begin and End around each test, and Write matches errors against
 * the ExpectLoggedError objects alive at that moment. CapturedLog puts a recording sink on top and
 * gives the earlier one back when it ends.
 */
#include "StrictLog.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace vb::test {

// The log's sink for the whole test run: sorts errors into expected and not,
// and prints every line as the game would.
class StrictLog {
  public:
    static StrictLog& Get() {
        static StrictLog log;
        return log;
    }

    // A named type rather than a lambda, so End can ask whether the sink in place is still this
    // one.
    struct Sink {
        void operator()(LogLevel level, std::string_view line) const { Get().Write(level, line); }
    };

    void Write(LogLevel level, std::string_view line) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::cerr << prefix << line << '\n';
        if (level != LogLevel::Error) return;
        // The first matching expectation takes the error and the search ends, so one line never
        // satisfies two expectations.
        for (ExpectLoggedError* e : expected_) {
            if (line.find(e->part_) == std::string_view::npos) continue;
            ++e->count_;
            e->lines_.emplace_back(line);
            ++expectedSeen_;
            return;
        }
        unexpected_.emplace_back(line);
    }

    void Begin() {
        errorsAtStart_ = Log::ErrorsWritten();
        expectedSeen_ = 0;
        unexpected_.clear();
        Log::SetSink(Sink{});
    }

    void End() {
        // SetSink returns the sink it replaces, so one call both restores this one and shows what
        // the test left behind.
        const Log::Sink left = Log::SetSink(Sink{});
        if (!left.target<Sink>()) ADD_FAILURE() << "the test left its own log sink in place";
        // ErrorsWritten is a running total, so only the difference counts: 10 at the start, 13 now
        // and 2 expected leave 1 unexpected.
        const long unexpected = Log::ErrorsWritten() - errorsAtStart_ - expectedSeen_;
        if (unexpected <= 0) return;
        std::string lines;
        for (const std::string& line : unexpected_) lines += "\n  " + line;
        if (unexpected_.empty()) lines = "\n  (written to a sink the test put in place)";
        ADD_FAILURE() << "the engine logged " << unexpected
                      << " error(s) the test did not expect:" << lines;
    }

    void Expect(ExpectLoggedError* e) { expected_.push_back(e); }
    void Forget(ExpectLoggedError* e) { std::erase(expected_, e); }

  private:
    std::vector<ExpectLoggedError*> expected_;
    std::vector<std::string> unexpected_;
    long errorsAtStart_ = 0;
    long expectedSeen_ = 0;
};

ExpectLoggedError::ExpectLoggedError(std::string part) : part_(std::move(part)) {
    StrictLog::Get().Expect(this);
}

ExpectLoggedError::~ExpectLoggedError() {
    // The list holds plain pointers, so the object must leave it before it is destroyed, or Write
    // would follow a dangling one.
    StrictLog::Get().Forget(this);
    EXPECT_GT(count_, 0) << "expected an error containing \"" << part_ << "\" to be logged";
}

CapturedLog::CapturedLog() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view line) {
        lines_.emplace_back(level, std::string(line));
        // Passing the line on lets the strict check still see errors while a capture is active.
        if (previous_) previous_(level, line);
    });
}

CapturedLog::~CapturedLog() {
    // Nested captures must end in reverse order of creation; otherwise a sink could come back
    // whose captured object is already gone.
    Log::SetSink(std::move(previous_));
}

std::vector<std::string> CapturedLog::Lines(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& [l, line] : lines_)
        if (l == level) out.push_back(line);
    return out;
}

std::vector<std::string> CapturedLog::Lines() const {
    std::vector<std::string> out;
    for (const auto& entry : lines_) out.push_back(entry.second);
    return out;
}

namespace {
class StrictLogListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { StrictLog::Get().Begin(); }
    void OnTestEnd(const testing::TestInfo&) override { StrictLog::Get().End(); }
};
}  // namespace

void InstallStrictLog() {
    // Appended after the printer, so its end runs first and its failures are reported.
    testing::UnitTest::GetInstance()->listeners().Append(new StrictLogListener);
}

}  // namespace vb::test
