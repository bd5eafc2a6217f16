#pragma once
// Timed sequences: C++20 coroutines that read like the steps they perform.
//
//   Sequence Door::Open() {
//       animator->Play("Opening");
//       co_await Wait::Seconds(openTime);      // game time: frozen while paused
//       collider->SetEnabled(false);
//   }
//   StartSequence(Open());
//
// Waits: Wait::Seconds (game time), Wait::RealSeconds (real time, runs while
// paused), Wait::Until(predicate), Wait::NextFrame(); a Sequence can also
// co_await another Sequence, which runs at once and resumes its caller when
// it ends. Every wait lasts at least until the next frame, Until included,
// even when its predicate already holds. Waiting sequences
// are resumed once per frame, after OnFrame, in the order they were started.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vb {

namespace detail {
struct SequenceRun;
}

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::SequenceRun* run = nullptr;
        std::coroutine_handle<> caller;  // set when awaited by another sequence

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine over to whoever runs it.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a sequence runs it as a sub-step of the caller.
    struct Awaiter {
        Handle child;
        bool await_ready() noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle caller) noexcept;
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// A started sequence, for stopping it early. Empty when nothing runs.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // True while the sequence has not ended.
    bool Running() const;

private:
    std::uint64_t id_ = 0;
};

namespace detail {

enum class WaitKind { None, GameTime, RealTime, Until, NextFrame };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;          // game or real time to resume at
    std::uint64_t frame = 0;     // frame in which the wait began
    std::function<bool()> predicate;
};

struct WaitAwaiter {
    WaitState state;
    bool await_ready() noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() noexcept {}
};

}  // namespace detail

namespace Wait {
// Game time: scaled, frozen while the time scale is 0.
detail::WaitAwaiter Seconds(float seconds);
// Real time: runs on while the game is paused.
detail::WaitAwaiter RealSeconds(float seconds);
detail::WaitAwaiter Until(std::function<bool()> predicate);
detail::WaitAwaiter NextFrame();
}  // namespace Wait

}  // namespace vb
