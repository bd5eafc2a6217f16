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

bool IsPolled(detail::WaitKind kind) {
    return kind != detail::WaitKind::GameTime && kind != detail::WaitKind::RealTime;
}
bool ById(const detail::SequenceRun* a, const detail::SequenceRun* b) { return a->id < b->id; }
}  // namespace

SequenceScheduler::~SequenceScheduler() {
    ++busy_;  // a frame's destructor may stop another sequence: nothing is erased meanwhile
    for (auto& [id, run] : runs_) FreeFrames(*run);
}

detail::SequenceRun* SequenceScheduler::Current() { return gCurrentRun; }

detail::SequenceRun* SequenceScheduler::Find(std::uint64_t id) const {
    const auto it = runs_.find(id);
    return it == runs_.end() ? nullptr : it->second.get();
}

SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence) {
    Sequence::Handle root = sequence.Release();
    if (!root) return {};
    if (!owner.gameObject().ActiveInHierarchy() || owner.IsDestroyPending()) {
        // As a player expects of a switched-off object: nothing of it runs.
        root.destroy();
        return {};
    }
    auto made = std::make_unique<detail::SequenceRun>();
    detail::SequenceRun& run = *made;
    run.id = nextId_++;
    run.owner = &owner;
    run.ownerLife = owner.Life();
    run.stack.push_back(root);
    root.promise().run = &run;
    runs_.emplace(run.id, std::move(made));
    owned_[&owner].push_back(run.id);
    Resume(run);
    const SequenceHandle handle(run.id);
    File(run);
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

void SequenceScheduler::File(detail::SequenceRun& run) {
    if (run.ended) {
        End(run);
        return;
    }
    const detail::WaitKind kind = run.wait.kind;
    if (IsPolled(kind)) {
        if (!run.polled) {
            run.polled = true;
            newPolled_.push_back(&run);
        }
        return;
    }
    TimerQueue& queue = kind == detail::WaitKind::GameTime ? gameTimers_ : realTimers_;
    queue.push_back({run.wait.until, run.id, ++run.waitSerial});
    std::push_heap(queue.begin(), queue.end(), std::greater<>{});
}

void SequenceScheduler::End(detail::SequenceRun& run) {
    run.ended = true;
    if (!run.toFree) {
        run.toFree = true;
        toFree_.push_back(&run);
    }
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

bool SequenceScheduler::Current(const Timer& t) const {
    const detail::SequenceRun* run = Find(t.id);
    return run && !run->ended && run->waitSerial == t.serial && !IsPolled(run->wait.kind);
}

void SequenceScheduler::TakeDue(TimerQueue& queue, double now,
                                std::vector<detail::SequenceRun*>& out) {
    std::vector<Timer> notYet;  // due by the clock, but their wait began this frame
    while (!queue.empty() && queue.front().until - kTimeSlack <= now) {
        std::pop_heap(queue.begin(), queue.end(), std::greater<>{});
        const Timer t = queue.back();
        queue.pop_back();
        if (!Current(t)) continue;
        detail::SequenceRun* run = Find(t.id);
        if (clock_.frame <= run->wait.frame) {
            notYet.push_back(t);
        } else {
            out.push_back(run);
        }
    }
    for (const Timer& t : notYet) {
        queue.push_back(t);
        std::push_heap(queue.begin(), queue.end(), std::greater<>{});
    }
}

void SequenceScheduler::Visit(detail::SequenceRun& run, bool fromTimer) {
    if (run.ended) return;
    if (!run.ownerLife->object || !run.owner->gameObject().ActiveInHierarchy()) {
        End(run);
        return;
    }
    // A timer taken from its queue is due; a polled wait is asked now, after
    // the sequences started before it have run.
    if (!fromTimer && (!IsPolled(run.wait.kind) || !Due(run))) return;
    Resume(run);
    File(run);
}

void SequenceScheduler::ResumeDue() {
    ++busy_;
    // Sequences started while walking are resumed from the next frame on:
    // their waits began in this frame.
    due_.clear();
    TakeDue(gameTimers_, clock_.gameTime, due_);
    TakeDue(realTimers_, clock_.realTime, due_);
    std::sort(due_.begin(), due_.end(), ById);
    if (!newPolled_.empty()) {
        std::sort(newPolled_.begin(), newPolled_.end(), ById);
        const std::size_t middle = polled_.size();
        polled_.insert(polled_.end(), newPolled_.begin(), newPolled_.end());
        std::inplace_merge(polled_.begin(), polled_.begin() + static_cast<std::ptrdiff_t>(middle),
                           polled_.end(), ById);
        newPolled_.clear();
    }
    // Both lists in start order, walked as one.
    std::size_t t = 0, kept = 0;
    const std::size_t polledCount = polled_.size();
    for (std::size_t p = 0; p < polledCount || t < due_.size();) {
        const bool timerFirst =
            t < due_.size() && (p == polledCount || due_[t]->id < polled_[p]->id);
        detail::SequenceRun& run = timerFirst ? *due_[t++] : *polled_[p++];
        try {
            Visit(run, timerFirst);
        } catch (const std::exception& e) {
            Engine::Current().ReportError("a sequence's wait", e);
            End(run);
        }
        if (timerFirst) continue;
        // A polled run stays listed while it still waits on a condition or a frame.
        if (!run.ended && IsPolled(run.wait.kind)) {
            polled_[kept++] = &run;
        } else {
            run.polled = false;
        }
    }
    polled_.erase(polled_.begin() + static_cast<std::ptrdiff_t>(kept),
                  polled_.begin() + static_cast<std::ptrdiff_t>(polledCount));

    // Scheduled calls, in the order they were made. The due time comes first: it sits in the
    // list, while the owner's life is elsewhere in memory, and most calls are not due.
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        if (calls_[i].cancelled || clock_.gameTime + kTimeSlack < calls_[i].due) continue;
        if (!calls_[i].ownerLife->object) {
            calls_[i].cancelled = true;
            ++cancelledCalls_;
            continue;
        }
        std::function<void()> call = calls_[i].call;  // the vector may grow inside
        if (calls_[i].period < 0) {
            calls_[i].cancelled = true;
            ++cancelledCalls_;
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
    DropStaleTimers(gameTimers_);
    DropStaleTimers(realTimers_);
    Sweep();
}

void SequenceScheduler::DropStaleTimers(TimerQueue& queue) {
    // Waits of stopped sequences stay queued until due; on a stopped clock
    // they would pile up, so they are cleared out now and then.
    if (queue.size() <= 2 * runs_.size() + 1024) return;
    std::erase_if(queue, [this](const Timer& t) { return !Current(t); });
    std::make_heap(queue.begin(), queue.end(), std::greater<>{});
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
    if (!toFree_.empty()) {
        ++busy_;  // freeing frames runs destructors, which may stop other sequences
        std::vector<detail::SequenceRun*> later;
        // The list may grow while frames are freed; each run in it is freed once.
        for (std::size_t i = 0; i < toFree_.size(); ++i) {
            detail::SequenceRun* run = toFree_[i];
            // Still on the stack, or still listed for polling: freed at a later sweep.
            if (run->running || run->polled) {
                later.push_back(run);
                continue;
            }
            FreeFrames(*run);
            if (const auto it = owned_.find(run->owner); it != owned_.end()) {
                std::erase(it->second, run->id);
                if (it->second.empty()) owned_.erase(it);
            }
            runs_.erase(run->id);
        }
        toFree_ = std::move(later);
        --busy_;
    }
    SweepCalls();
}

// Cancelled calls are dropped once they are half the list, so that a
// thousand cancelled in a frame cost one pass, not a thousand.
void SequenceScheduler::SweepCalls() {
    if (busy_ > 0 || cancelledCalls_ == 0 || 2 * cancelledCalls_ < calls_.size()) return;
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
    cancelledCalls_ = 0;
    callsOf_.clear();
    for (std::size_t i = 0; i < calls_.size(); ++i) callsOf_[calls_[i].owner].push_back(i);
}

void SequenceScheduler::Stop(std::uint64_t id) {
    if (detail::SequenceRun* run = Find(id)) End(*run);
    Sweep();
}

void SequenceScheduler::StopAll(const Component& owner) {
    if (const auto it = owned_.find(&owner); it != owned_.end())
        for (const std::uint64_t id : it->second)
            if (detail::SequenceRun* run = Find(id)) End(*run);
    Sweep();
}

bool SequenceScheduler::Running(std::uint64_t id) const {
    const detail::SequenceRun* run = Find(id);
    return run && !run->ended;
}

std::size_t SequenceScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        runs_.begin(), runs_.end(), [](const auto& entry) { return !entry.second->ended; }));
}

void SequenceScheduler::Schedule(Component& owner, OperationKey key, std::function<void()> call,
                                 float delay, float period) {
    callsOf_[&owner].push_back(calls_.size());
    calls_.push_back(Call{&owner, owner.Life(), key, std::move(call),
                          clock_.gameTime + std::max(0.0f, delay), period});
}

void SequenceScheduler::Cancel(const Component& owner, const OperationKey* key) {
    const auto it = callsOf_.find(&owner);
    if (it == callsOf_.end()) return;
    std::vector<std::size_t>& mine = it->second;
    std::erase_if(mine, [&](std::size_t i) {
        Call& c = calls_[i];
        if (c.cancelled) return true;
        if (key && !(c.key == *key)) return false;
        c.cancelled = true;
        ++cancelledCalls_;
        return true;
    });
    if (mine.empty()) callsOf_.erase(it);
    Sweep();
}

bool SequenceScheduler::Scheduled(const Component& owner, const OperationKey& key) const {
    const auto it = callsOf_.find(&owner);
    return it != callsOf_.end() &&
           std::any_of(it->second.begin(), it->second.end(),
                       [&](std::size_t i) { return !calls_[i].cancelled && calls_[i].key == key; });
}

void SequenceScheduler::Forget(const Component& owner) {
    StopAll(owner);
    Cancel(owner, nullptr);
}

}  // namespace vb
