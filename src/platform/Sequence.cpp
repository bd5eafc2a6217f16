/*
 * Lets coroutines run as sequences that can await timed or conditional waits and nested sequences.
 * The coroutines nested in one run share a SequenceRun, whose stack holds the awaited children's
 * handles. Awaiting a child pushes it and jumps into it, and its end pops it and jumps back to the
 * caller. A wait only stores its state in the run.
 */
#include "platform/Sequence.hpp"

#include <exception>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/SequenceScheduler.hpp"

namespace vb {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        // Emptying the source leaves one owner, so the frame isn't destroyed twice.
        o.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    // Both pointers are copied out first because the promise dies with the frame.
    detail::SequenceRun* run = h.promise().run;
    std::coroutine_handle<> caller = h.promise().caller;
    if (run && caller && !run->ended) {
        // A sub-sequence ended: its caller goes on at once. The sub-sequence's
        // frame stays on the stack until the run is freed.
        run->stack.pop_back();
        h.destroy();
        return caller;
    }
    if (run) run->ended = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        if (Engine* engine = Engine::CurrentOrNull()) engine->ReportError("a sequence", e);
    } catch (...) {
        Log::Error("a sequence failed with an unknown exception");
    }
    // Marking the run ended makes FinalAwaiter skip the caller, so an exception in a child stops
    // the whole run rather than resuming its parent.
    if (run) run->ended = true;
}

std::coroutine_handle<> Sequence::Awaiter::await_suspend(Handle caller) noexcept {
    detail::SequenceRun* run = caller.promise().run;
    child.promise().run = run;
    child.promise().caller = caller;
    if (run) run->stack.push_back(child);
    return child;
}

bool SequenceHandle::Running() const {
    Engine* engine = Engine::CurrentOrNull();
    // Id 0 stands for no sequence, and without an engine the answer is false.
    return id_ != 0 && engine && engine->sequences().Running(id_);
}

void detail::WaitAwaiter::await_suspend(Sequence::Handle h) noexcept {
    if (detail::SequenceRun* run = h.promise().run) run->wait = std::move(state);
}

namespace Wait {
detail::WaitAwaiter Seconds(float seconds) {
    const Clock& c = Engine::Current().clock();
    // The deadline is absolute: at gameTime 10, Seconds(2.5) stores 12.5.
    return {{detail::WaitKind::GameTime, c.gameTime + seconds, c.frame, {}}};
}
detail::WaitAwaiter RealSeconds(float seconds) {
    const Clock& c = Engine::Current().clock();
    return {{detail::WaitKind::RealTime, c.realTime + seconds, c.frame, {}}};
}
detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {{detail::WaitKind::Until, 0.0, Engine::Current().clock().frame, std::move(predicate)}};
}
detail::WaitAwaiter NextFrame() {
    return {{detail::WaitKind::NextFrame, 0.0, Engine::Current().clock().frame, {}}};
}
}  // namespace Wait

}  // namespace vb
