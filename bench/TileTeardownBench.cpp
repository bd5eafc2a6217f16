// Unloading a big tile world: a checkerboard of wall cells, one box per cell
// (nothing merges), torn down with the scene's objects.
//
// A 1000 x 1000 checkerboard (500,000 boxes) once took more than five minutes
// to go, its boxes removed one by one from the front of Box2D's list. Two
// sizes are timed: per cell they cost the same when teardown is linear, so
// "ratio per cell, 1000 / 250" stays under 2 (it was near 16; the big board
// misses the caches more). Beside the big board, bare Box2D tears down the
// same boxes on one static body, as the engine holds them, stepped once the
// same way: "ratio 1000 / bare Box2D" sets ours against the library's own
// teardown, the aim being at most 1.5.
#include <box2d/box2d.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Ratio.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/TileWallCollider2D.hpp"

namespace vb {
namespace {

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

// The same boxes in a bare world, one static body as the engine makes them, destroyed at once.
void BareBig(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const TileMap map = Checkerboard(size);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        for (const TileWallGroup& group : MergeWallCells(map)) {
            b2BodyDef def;
            b2Body* body = world->CreateBody(&def);
            for (const TileWallCollider2D::Box& box : TileWallCollider2D::BoxesOf(map, group.rects)) {
                b2PolygonShape shape;
                shape.SetAsBox(box.size.x * 0.5f, box.size.y * 0.5f, {box.center.x, box.center.y},
                               0.0f);
                body->CreateFixture(&shape, 0.0f);
            }
        }
        world->Step(0.02f, 8, 3);
        state.ResumeTiming();
        while (b2Body* body = world->GetBodyList()) world->DestroyBody(body);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(size) * size;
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
BENCHMARK(BareBig)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
}  // namespace vb

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    vb::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.Time("Small/250"), big = reporter.Time("Big/1000"),
                 bare = reporter.Time("BareBig/1000");
    if (small > 0 && big > 0)
        std::printf("ratio per cell, 1000 / 250: %.3f\n", (big / 1e6) / (small / 62500.0));
    if (big > 0 && bare > 0) std::printf("ratio 1000 / bare Box2D: %.3f\n", big / bare);
    benchmark::Shutdown();
    return 0;
}
