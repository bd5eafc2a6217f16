// Our physics step against bare Box2D stepping the same bodies.
//
// 2,000 dynamic circles bounce around a walled 100 x 100 tile map with a few
// inner walls. "Ours" is the physics world's whole step (joining, teleport
// checks, the Box2D step, transforms written back, contact callbacks);
// "Bare" is b2World::Step on an identical world built by hand. Each
// repetition starts from the same fresh scene; the medians' ratio is printed
// at the end ("ratio ours/bare: 1.07"); the aim is at most 1.15.
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Ratio.hpp"
#include "TileMaps.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/physics/TileWallCollider2D.hpp"

namespace vb {
namespace {

constexpr int kBodies = 2000;
constexpr int kSize = 100;
constexpr float kRadius = 0.3f;
constexpr float kStep = 0.02f;
constexpr int kWarmSteps = 10;
constexpr int kTimedSteps = 200;

TileMap Map() {
    return bench::WalledMap(kSize, [](int col, int row) {
        // Inner walls every 20 cells, each with a gap.
        const bool inner = col % 20 == 0 && (row < 40 || row > 46);
        const bool shelf = row % 25 == 0 && col > 30 && col < 60;
        return inner || shelf;
    });
}

struct Start {
    Vec2 position;
    Vec2 velocity;
};

// The same bodies for both worlds: on floor cells, one per cell at most.
std::vector<Start> Starts(const TileMap& map) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(1, kSize - 2);
    std::uniform_real_distribution<float> speed(-4.0f, 4.0f);
    std::vector<char> taken(kSize * kSize, 0);
    std::vector<Start> starts;
    while (static_cast<int>(starts.size()) < kBodies) {
        const int col = cell(random), row = cell(random);
        if (!map.IsWalkable(col, row) || taken[row * kSize + col]) continue;
        taken[row * kSize + col] = 1;
        starts.push_back({map.CellCenter(col, row), {speed(random), speed(random)}});
    }
    return starts;
}

// --- Ours: objects with a Rigidbody2D and a CircleCollider2D ---

struct OurScene {
    HeadlessBackend backend;
    Engine engine;
    PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();

    OurScene(const TileMap& map, const std::vector<Start>& starts) {
        engine.SetBackend(&backend);
        engine.ActiveScene().SetTiles(map);
        engine.Wake(world.BuildTileWalls(engine.ActiveScene()));
        for (const Start& s : starts) {
            GameObject& o = engine.CreateObject("Ball");
            o.transform().SetPosition(s.position);
            auto& rb = o.AddComponent<Rigidbody2D>();
            rb.SetVelocity(s.velocity);
            auto& circle = o.AddComponent<CircleCollider2D>();
            circle.SetRadius(kRadius);
            circle.SetFriction(0.0f);
            circle.SetBounciness(1.0f);
        }
        world.SyncTransforms();
    }
    void Step() { world.PhysicsStep(kStep); }
};

// --- Bare: the same world made with Box2D alone ---

struct BareScene {
    b2World world{b2Vec2(0.0f, 0.0f)};

    BareScene(const TileMap& map, const std::vector<Start>& starts) {
        world.SetAllowSleeping(false);
        b2BodyDef wallDef;
        b2Body* walls = world.CreateBody(&wallDef);
        for (const TileWallGroup& group : MergeWallCells(map))
            for (const TileWallCollider2D::Box& box : TileWallCollider2D::BoxesOf(map, group.rects)) {
                const Vec2 h = box.size * 0.5f;
                const b2Vec2 corners[4] = {{box.center.x - h.x, box.center.y - h.y},
                                           {box.center.x + h.x, box.center.y - h.y},
                                           {box.center.x + h.x, box.center.y + h.y},
                                           {box.center.x - h.x, box.center.y + h.y}};
                b2PolygonShape shape;
                shape.Set(corners, 4);
                b2FixtureDef def;
                def.shape = &shape;
                def.density = 1.0f;
                def.friction = 0.4f;
                walls->CreateFixture(&def);
            }
        for (const Start& s : starts) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(s.position.x, s.position.y);
            def.linearVelocity.Set(s.velocity.x, s.velocity.y);
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = kRadius;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1.0f;
            fixture.friction = 0.0f;
            fixture.restitution = 1.0f;
            body->CreateFixture(&fixture);
            b2MassData mass;
            body->GetMassData(&mass);
            mass.I /= mass.mass;
            mass.mass = 1.0f;
            body->SetMassData(&mass);
        }
    }
    void Step() { world.Step(kStep, 8, 3); }
};

const TileMap& TheMap() {
    static const TileMap map = Map();
    return map;
}
const std::vector<Start>& TheStarts() {
    static const std::vector<Start> starts = Starts(TheMap());
    return starts;
}

template <class Scene>
void Run(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(TheMap(), TheStarts());
        for (int i = 0; i < kWarmSteps; ++i) scene->Step();
        state.ResumeTiming();
        for (int i = 0; i < kTimedSteps; ++i) scene->Step();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTimedSteps);
}

void Ours(benchmark::State& state) { Run<OurScene>(state); }
void Bare(benchmark::State& state) { Run<BareScene>(state); }
BENCHMARK(Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(11);
BENCHMARK(Bare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(11);

}  // namespace
}  // namespace vb

int main(int argc, char** argv) {
    return vb::bench::RunWithRatios(argc, argv, {{"Ours", "Bare", "ours/bare"}}, {.interleave = true});
}
