#pragma once
// Runs the timed sequences and scheduled calls of every component.
//
// A sequence waiting on game or real time sits in a queue ordered by the time
// it is due (one queue per clock, so a stopped game clock keeps its waits
// waiting) and is not looked at until then; only waits on a condition or on
// the next frame are checked every frame. Whatever is due in a frame resumes
// in the order the sequences were started.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Sequence.hpp"

namespace vb {

struct Clock;

namespace detail {
struct SequenceRun {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    std::vector<std::coroutine_handle<>> stack;  // the started sequence first
    WaitState wait;
    std::uint32_t waitSerial = 0;  // tells a queued wait from a later one
    bool running = false;
    bool ended = false;  // finished, failed or stopped; frames freed at the next sweep
    bool polled = false;     // in the list of waits checked every frame
    bool toFree = false;     // in the list of ended runs
};
}  // namespace detail

class SequenceScheduler {
public:
    explicit SequenceScheduler(const Clock& clock) : clock_(clock) {}
    ~SequenceScheduler();

    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(std::uint64_t id);
    void StopAll(const Component& owner);
    bool Running(std::uint64_t id) const;
    std::size_t RunningCount() const;

    void Schedule(Component& owner, OperationKey key, std::function<void()> call, float delay,
                  float period);
    void Cancel(const Component& owner, const OperationKey* key);
    bool Scheduled(const Component& owner, const OperationKey& key) const;
    // Scheduled calls and sequences die with their component.
    void Forget(const Component& owner);

    // Phase 5 of the frame.
    void ResumeDue();

    // The run whose sequence is executing now.
    static detail::SequenceRun* Current();

private:
    struct Call {
        Component* owner;
        std::shared_ptr<LifeToken> ownerLife;
        OperationKey key;
        std::function<void()> call;
        double due;
        double period;  // < 0: once
        bool cancelled = false;
    };
    // A wait on a clock; stale once its run has ended or waits on something newer.
    struct Timer {
        double until;
        std::uint64_t id;
        std::uint32_t serial;
        // Earliest first, then the first started.
        bool operator>(const Timer& o) const { return until != o.until ? until > o.until : id > o.id; }
    };
    using TimerQueue = std::vector<Timer>;  // a min-heap

    void Resume(detail::SequenceRun& run);
    // Files a run after it ran: freed when ended, else queued by what it waits on.
    void File(detail::SequenceRun& run);
    void End(detail::SequenceRun& run);
    bool Due(const detail::SequenceRun& run) const;
    detail::SequenceRun* Find(std::uint64_t id) const;
    bool Current(const Timer& t) const;
    void TakeDue(TimerQueue& queue, double now, std::vector<detail::SequenceRun*>& out);
    void Visit(detail::SequenceRun& run, bool fromTimer);
    void DropStaleTimers(TimerQueue& queue);
    void Sweep();
    void SweepCalls();
    static void FreeFrames(detail::SequenceRun& run);

    const Clock& clock_;
    std::unordered_map<std::uint64_t, std::unique_ptr<detail::SequenceRun>> runs_;
    std::unordered_map<const Component*, std::vector<std::uint64_t>> owned_;
    std::vector<detail::SequenceRun*> polled_;     // by start order
    std::vector<detail::SequenceRun*> newPolled_;  // joined polled_ since the last walk
    TimerQueue gameTimers_;
    TimerQueue realTimers_;
    std::vector<detail::SequenceRun*> due_;        // scratch of the walk
    std::vector<detail::SequenceRun*> toFree_;
    std::vector<Call> calls_;
    // Where each owner's calls sit in calls_ (cancelled ones too, until the next sweep):
    // cancelling looks at the owner's calls alone.
    std::unordered_map<const Component*, std::vector<std::size_t>> callsOf_;
    std::size_t cancelledCalls_ = 0;
    std::uint64_t nextId_ = 1;
    int busy_ = 0;  // > 0 while runs are being walked or freed
};

}  // namespace vb
