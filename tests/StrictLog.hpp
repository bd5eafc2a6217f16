#pragma once
// A test fails when the game logged an error during it, unless the test says
// it expects that error. The engine logs an exception thrown by a component
// and goes on with the frame, which is right for a player but would let a
// test pass while the code under it throws; tests/Main.cpp puts this check
// around every test.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.hpp"

namespace vb::test {

// While alive, logged errors that contain `part` are expected; the test fails
// at the guard's end when none came.
class ExpectLoggedError {
  public:
    explicit ExpectLoggedError(std::string part);
    ~ExpectLoggedError();
    ExpectLoggedError(const ExpectLoggedError&) = delete;
    ExpectLoggedError& operator=(const ExpectLoggedError&) = delete;

    int Count() const { return count_; }
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    friend class StrictLog;
    std::string part_;
    int count_ = 0;
    std::vector<std::string> lines_;
};

// Keeps the lines logged while alive, and passes every line on as before, so
// errors still count against the test.
class CapturedLog {
  public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<std::string> Lines(LogLevel level) const;
    std::vector<std::string> Lines() const;  // every level

  private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
    Log::Sink previous_;
};

// Registered once by tests/Main.cpp.
void InstallStrictLog();

}  // namespace vb::test
