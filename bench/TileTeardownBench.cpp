// Unloading a big tile world: a checkerboard of wall cells, one box per cell
// (nothing merges), torn down with the scene's objects.
//
// A 1000 x 1000 checkerboard (500,000 boxes) once took more than five minutes
// to go, its boxes removed one by one from the front of Box2D's list. Two
// sizes are timed: per cell they cost the same when teardown is linear, so
// "ratio per cell, 1000 / 250" stays near 1 (it was near 16). The last line
// gives the big board against the five minutes it took ("ratio 1000 /
// before"), the aim being well under 0.01.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Ratio.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace vb {
namespace {

constexpr double kBeforeSeconds = 300.0;

TileMap Checkerboard(int size) {
    TileMap map;
    map.legend['#'] = {TileKind::Role::Wall, "TileWall2", "Wall"};
    map.legend['.'] = {TileKind::Role::Floor, "TileFloor2", "Floor"};
    for (int row = 0; row < size; ++row) {
        std::string line(size, '.');
        for (int col = row % 2; col < size; col += 2) line[col] = '#';
        map.rows.push_back(line);
    }
    return map;
}

void Teardown(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const TileMap map = Checkerboard(size);
    for (auto _ : state) {
        state.PauseTiming();
        auto backend = std::make_unique<HeadlessBackend>();
        auto engine = std::make_unique<Engine>(EngineConfig{});
        engine->SetBackend(backend.get());
        engine->ActiveScene().SetTiles(map);
        const std::vector<GameObject*> walls =
            engine->GetSystem<PhysicsWorld>().BuildTileWalls(engine->ActiveScene());
        engine->Wake(walls);
        // A step, as any scene has had before it unloads: Box2D keeps new
        // boxes in a list of moved ones until then.
        engine->GetSystem<PhysicsWorld>().SyncTransforms();
        engine->GetSystem<PhysicsWorld>().PhysicsStep(0.02f);
        state.ResumeTiming();
        if (!walls.front()->GetComponent<Collider2D>()->IsSimulated()) {
            state.SkipWithError("the walls never joined the world");
            break;
        }
        for (GameObject* o : walls) engine->DestroyNow(*o);
        state.PauseTiming();
        engine.reset();
        backend.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(size) * size;
}

void Small(benchmark::State& state) {
    Teardown(state);
}
void Big(benchmark::State& state) {
    Teardown(state);
}
BENCHMARK(Small)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(Big)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
}  // namespace vb

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    vb::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.Time("Small"), big = reporter.Time("Big");
    if (small > 0 && big > 0) {
        std::printf("ratio per cell, 1000 / 250: %.3f\n", (big / 1e6) / (small / 62500.0));
        std::printf("ratio 1000 / before: %.5f\n", big / vb::kBeforeSeconds);
    }
    benchmark::Shutdown();
    return 0;
}
