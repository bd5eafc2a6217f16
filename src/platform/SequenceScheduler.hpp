#pragma once
// Runs the timed sequences and scheduled calls of every component.
#include <cstdint>
#include <functional>
#include <memory>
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
    bool running = false;
    bool ended = false;  // finished, failed or stopped; frames freed at the next sweep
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

    void Resume(detail::SequenceRun& run);
    bool Due(const detail::SequenceRun& run) const;
    void Sweep();
    static void FreeFrames(detail::SequenceRun& run);

    const Clock& clock_;
    std::vector<std::unique_ptr<detail::SequenceRun>> runs_;
    std::vector<Call> calls_;
    std::uint64_t nextId_ = 1;
    int busy_ = 0;  // > 0 while runs_ is being walked
};

}  // namespace vb
