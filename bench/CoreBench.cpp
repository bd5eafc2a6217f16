// The frame loop's own cost: dispatching OnFrame to many components, and
// resuming many waiting sequences.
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

class Waiter : public Component {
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

void BM_EngineFrame_10000Components(benchmark::State& state) {
    World w;
    Populate<Ticker>(w, kComponents);
    for (auto _ : state) w.engine.Frame(HeadlessBackend::kFrameTime);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFrame_10000Components);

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
BENCHMARK(BM_PlainVirtualLoop_10000Components);

void BM_EngineFrame_10000WaitingSequences(benchmark::State& state) {
    World w;
    Populate<Waiter>(w, kComponents);
    for (auto _ : state) w.engine.Frame(HeadlessBackend::kFrameTime);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFrame_10000WaitingSequences);

}  // namespace

int main(int argc, char** argv) {
    return vb::bench::RunWithRatios(
        argc, argv,
        {{"BM_EngineFrame_10000Components", "BM_PlainVirtualLoop_10000Components"},
         {"BM_EngineFrame_10000WaitingSequences", "BM_PlainVirtualLoop_10000Components"}});
}
