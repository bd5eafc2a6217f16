// The frame loop's own cost: dispatching OnFrame to many components, and
// sequences that wait (on a timer, or a frame at a time) among them. Each case
// runs in 15 short repetitions, the cases taking turns, and the ratios set
// the medians against each other: a busy machine weighs on both sides alike,
// and one slow repetition moves no figure.
#include <memory>
#include <vector>

#include "Ratio.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Engine.hpp"

namespace {

using namespace vb;

class Ticker : public Component {
public:
    long long ticks = 0;
    void OnFrame() override { ++ticks; }
};

// Waits an hour of game time: its wait is never over while the benchmark runs.
class Sleeper : public Component {
public:
    long long resumes = 0;
    void OnStart() override { StartSequence(Sleep()); }

private:
    Sequence Sleep() {
        co_await Wait::Seconds(3600.0f);
        ++resumes;
    }
};

// A ticker that also keeps a sequence waiting on a timer.
class SleepingTicker : public Ticker {
public:
    void OnStart() override { StartSequence(Sleep()); }

private:
    Sequence Sleep() { co_await Wait::Seconds(3600.0f); }
};

// Wakes every second or so, at its own moment: a few of them are due each frame.
class Pacer : public Component {
public:
    long long resumes = 0;
    float period = 1.0f;
    void OnStart() override { StartSequence(Loop()); }

private:
    Sequence Loop() {
        while (true) {
            co_await Wait::Seconds(period);
            ++resumes;
        }
    }
};

// Resumes every frame.
class Stepper : public Component {
public:
    long long resumes = 0;
    void OnStart() override { StartSequence(Loop()); }

private:
    Sequence Loop() {
        while (true) {
            co_await Wait::NextFrame();
            ++resumes;
        }
    }
};

constexpr int kComponents = 10000;

void Repeated(benchmark::internal::Benchmark* b) {
    b->MinTime(0.05)->Repetitions(15)->ReportAggregatesOnly(true);
}

struct World {
    HeadlessBackend backend;
    Engine engine;
    World() { engine.SetBackend(&backend); }
};

template <class T>
std::vector<T*> Populate(World& w, int count) {
    std::vector<T*> out;
    for (int i = 0; i < count; ++i) out.push_back(&w.engine.CreateObject("o").AddComponent<T>());
    w.engine.Frame(HeadlessBackend::kFrameTime);  // everything starts
    return out;
}

template <class T>
void RunFrames(benchmark::State& state) {
    World w;
    Populate<T>(w, kComponents);
    for (auto _ : state) w.engine.Frame(HeadlessBackend::kFrameTime);
    state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_EngineFrame_10000Components(benchmark::State& state) { RunFrames<Ticker>(state); }
BENCHMARK(BM_EngineFrame_10000Components)->Apply(Repeated);

// The baseline: the same objects, a plain loop of virtual calls.
void BM_PlainVirtualLoop_10000Components(benchmark::State& state) {
    World w;
    std::vector<Ticker*> tickers = Populate<Ticker>(w, kComponents);
    std::vector<Component*> components(tickers.begin(), tickers.end());
    for (auto _ : state) {
        for (Component* c : components) c->OnFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop_10000Components)->Apply(Repeated);

// The same 10,000 tickers, each with a sequence whose wait is not over.
void BM_EngineFrame_10000Components_10000TimerWaits(benchmark::State& state) {
    RunFrames<SleepingTicker>(state);
}
BENCHMARK(BM_EngineFrame_10000Components_10000TimerWaits)->Apply(Repeated);

void BM_EngineFrame_10000WaitingSequences(benchmark::State& state) { RunFrames<Sleeper>(state); }
BENCHMARK(BM_EngineFrame_10000WaitingSequences)->Apply(Repeated);

// Timer waits that come due: each sequence wakes once in its period (1 to 3 s).
void BM_EngineFrame_10000TimerLoops(benchmark::State& state) {
    World w;
    std::vector<Pacer*> pacers;
    for (int i = 0; i < kComponents; ++i) {
        Pacer& p = w.engine.CreateObject("o").AddComponent<Pacer>();
        p.period = 1.0f + static_cast<float>(i % 120) / 60.0f;
        pacers.push_back(&p);
    }
    w.engine.Frame(HeadlessBackend::kFrameTime);
    for (auto _ : state) w.engine.Frame(HeadlessBackend::kFrameTime);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFrame_10000TimerLoops)->Apply(Repeated);

void BM_EngineFrame_10000SequencesEveryFrame(benchmark::State& state) {
    RunFrames<Stepper>(state);
}
BENCHMARK(BM_EngineFrame_10000SequencesEveryFrame)->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
    return vb::bench::RunWithRatios(
        argc, argv,
        {{"BM_EngineFrame_10000Components", "BM_PlainVirtualLoop_10000Components"},
         {"BM_EngineFrame_10000WaitingSequences", "BM_PlainVirtualLoop_10000Components"},
         {"BM_EngineFrame_10000Components_10000TimerWaits", "BM_EngineFrame_10000Components",
          "10,000 timer waits added to the frame of 10,000 components (aim at most 1.1)"},
         {"BM_EngineFrame_10000TimerLoops", "BM_PlainVirtualLoop_10000Components"},
         {"BM_EngineFrame_10000SequencesEveryFrame", "BM_PlainVirtualLoop_10000Components"}},
        {.interleave = true});
}
