#include "platform/SequenceScheduler.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace vb {
namespace {
detail::SequenceRun* gCurrentRun = nullptr;
// Waits are written in float seconds (0.1f is a hair over 0.1) and clocks add
// up frame times: a wait that is due within this much counts as due.
constexpr double kTimeSlack = 1e-5;
}  // namespace

SequenceScheduler::~SequenceScheduler() {
    for (auto& run : runs_) FreeFrames(*run);
}

detail::SequenceRun* SequenceScheduler::Current() { return gCurrentRun; }

SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence) {
    Sequence::Handle root = sequence.Release();
    if (!root) return {};
    if (!owner.gameObject().ActiveInHierarchy() || owner.IsDestroyPending()) {
        // As a player expects of a switched-off object: nothing of it runs.
        root.destroy();
        return {};
    }
    auto run = std::make_unique<detail::SequenceRun>();
    run->id = nextId_++;
    run->owner = &owner;
    run->ownerLife = owner.Life();
    run->stack.push_back(root);
    root.promise().run = run.get();
    detail::SequenceRun& ref = *run;
    runs_.push_back(std::move(run));
    Resume(ref);
    const SequenceHandle handle(ref.id);
    Sweep();
    return handle;
}

void SequenceScheduler::Resume(detail::SequenceRun& run) {
    detail::SequenceRun* const outer = gCurrentRun;
    gCurrentRun = &run;
    run.running = true;
    run.wait = {};
    ++busy_;
    run.stack.back().resume();
    --busy_;
    run.running = false;
    gCurrentRun = outer;
}

bool SequenceScheduler::Due(const detail::SequenceRun& run) const {
    const detail::WaitState& w = run.wait;
    if (clock_.frame <= w.frame) return false;
    switch (w.kind) {
        case detail::WaitKind::GameTime: return clock_.gameTime >= w.until - kTimeSlack;
        case detail::WaitKind::RealTime: return clock_.realTime >= w.until - kTimeSlack;
        case detail::WaitKind::Until: return !w.predicate || w.predicate();
        case detail::WaitKind::NextFrame:
        case detail::WaitKind::None: return true;
    }
    return true;
}

void SequenceScheduler::ResumeDue() {
    ++busy_;
    // Sequences started while walking are resumed from the next frame on.
    const std::size_t count = runs_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::SequenceRun& run = *runs_[i];
        if (run.ended) continue;
        if (!run.ownerLife->object || !run.owner->gameObject().ActiveInHierarchy()) {
            run.ended = true;
            continue;
        }
        try {
            if (Due(run)) Resume(run);
        } catch (const std::exception& e) {
            Engine::Current().ReportError("a sequence's wait", e);
            run.ended = true;
        }
    }
    // Scheduled calls, in the order they were made.
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        if (calls_[i].cancelled || !calls_[i].ownerLife->object) {
            calls_[i].cancelled = true;
            continue;
        }
        if (clock_.gameTime + kTimeSlack < calls_[i].due) continue;
        std::function<void()> call = calls_[i].call;  // the vector may grow inside
        if (calls_[i].period < 0) {
            calls_[i].cancelled = true;
        } else {
            calls_[i].due += std::max(calls_[i].period, 1e-6);
        }
        try {
            call();
        } catch (const std::exception& e) {
            Engine::Current().ReportError("a scheduled call", e);
        }
    }
    --busy_;
    Sweep();
}

void SequenceScheduler::FreeFrames(detail::SequenceRun& run) {
    // Innermost first: a sub-sequence's frame never outlives its caller's.
    while (!run.stack.empty()) {
        run.stack.back().destroy();
        run.stack.pop_back();
    }
}

void SequenceScheduler::Sweep() {
    if (busy_ > 0) return;
    ++busy_;  // freeing frames runs destructors, which may stop other sequences
    for (auto& run : runs_)
        if (run->ended && !run->running) FreeFrames(*run);
    --busy_;
    std::erase_if(runs_, [](const auto& r) { return r->ended && !r->running; });
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

void SequenceScheduler::Stop(std::uint64_t id) {
    for (auto& run : runs_)
        if (run->id == id) run->ended = true;
    Sweep();
}

void SequenceScheduler::StopAll(const Component& owner) {
    for (auto& run : runs_)
        if (run->owner == &owner) run->ended = true;
    Sweep();
}

bool SequenceScheduler::Running(std::uint64_t id) const {
    return std::any_of(runs_.begin(), runs_.end(),
                       [id](const auto& r) { return r->id == id && !r->ended; });
}

std::size_t SequenceScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(runs_.begin(), runs_.end(), [](const auto& r) { return !r->ended; }));
}

void SequenceScheduler::Schedule(Component& owner, OperationKey key, std::function<void()> call,
                                 float delay, float period) {
    calls_.push_back(Call{&owner, owner.Life(), key, std::move(call),
                          clock_.gameTime + std::max(0.0f, delay), period});
}

void SequenceScheduler::Cancel(const Component& owner, const OperationKey* key) {
    for (Call& c : calls_)
        if (c.owner == &owner && (!key || c.key == *key)) c.cancelled = true;
    Sweep();
}

bool SequenceScheduler::Scheduled(const Component& owner, const OperationKey& key) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == &owner && c.key == key;
    });
}

void SequenceScheduler::Forget(const Component& owner) {
    for (auto& run : runs_)
        if (run->owner == &owner) run->ended = true;
    for (Call& c : calls_)
        if (c.owner == &owner) c.cancelled = true;
    Sweep();
}

}  // namespace vb
