// Our navigation agents against bare Detour on the same mesh.
//
// 500 agents cross a 100 x 100 tile map whose inner walls leave a few gaps.
// "Ours" is objects with a NavAgent stepped by the navigation system (the
// crowd plus following the objects, destinations, remaining distances and
// writing the objects back); "Bare" is a dtCrowd with the same agents and
// targets on the same mesh, updated directly. Each repetition starts fresh and
// runs 240 frames; the medians' ratio is printed at the end ("ratio
// ours/bare: 1.03"); the aim is at most 1.15.

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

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
#include "platform/navigation/NavAgent.hpp"
#include "platform/navigation/Navigation.hpp"

namespace vb {
namespace {

constexpr int kAgents = 500;
constexpr int kSize = 100;
constexpr int kFrames = 240;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kRadius = 0.3f;
constexpr float kSpeed = 3.5f;
constexpr float kAcceleration = 8.0f;

TileMap Map() {
    return bench::WalledMap(kSize, [](int col, int row) {
        // Three inner walls, each with two gaps at different heights.
        const bool inner = (col == 25 && !(row > 10 && row < 14) && !(row > 70 && row < 74)) ||
                           (col == 50 && !(row > 45 && row < 49) && !(row > 85 && row < 89)) ||
                           (col == 75 && !(row > 20 && row < 24) && !(row > 60 && row < 64));
        const bool pillar = row % 12 == 6 && col % 12 == 6;
        return inner || pillar;
    });
}

struct Trip {
    Vec2 from;
    Vec2 to;
};

// From the left quarter to the right quarter, on floor cells.
std::vector<Trip> Trips(const TileMap& map) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> row(1, kSize - 2);
    std::uniform_int_distribution<int> left(1, 23);
    std::uniform_int_distribution<int> right(77, kSize - 2);
    auto floorCell = [&](std::uniform_int_distribution<int>& cols) {
        while (true) {
            const int c = cols(random), r = row(random);
            if (map.IsWalkable(c, r) && map.IsWalkable(c + 1, r) && map.IsWalkable(c - 1, r) &&
                map.IsWalkable(c, r + 1) && map.IsWalkable(c, r - 1))
                return map.CellCenter(c, r);
        }
    };
    std::vector<Trip> trips;
    for (int i = 0; i < kAgents; ++i) trips.push_back({floorCell(left), floorCell(right)});
    return trips;
}

const TileMap& TheMap() {
    static const TileMap map = Map();
    return map;
}
const std::vector<Trip>& TheTrips() {
    static const std::vector<Trip> trips = Trips(TheMap());
    return trips;
}

// The engine that owns the mesh both sides walk on.
struct Shared {
    HeadlessBackend backend;
    Engine engine;
    Navigation& nav = engine.GetSystem<Navigation>();
    Shared() {
        engine.SetBackend(&backend);
        if (!nav.Build(TheMap(), {kRadius, 0})) std::abort();
        engine.clock().delta = kFrameTime;
    }
};
Shared& TheShared() {
    static Shared shared;
    return shared;
}

// --- Ours: objects with a NavAgent ---

struct OurScene {
    Shared& s = TheShared();
    std::vector<GameObject*> agents;

    OurScene() {
        for (const Trip& t : TheTrips()) {
            GameObject& o = s.engine.CreateObject("Agent");
            o.transform().SetPosition(t.from);
            auto& agent = o.AddComponent<NavAgent>();
            agent.radius = kRadius;
            agent.speed = kSpeed;
            agent.acceleration = kAcceleration;
            agent.SetDestination(t.to);
            agents.push_back(&o);
        }
        // Joining the crowd and asking for paths, as the bare side does
        // before its clock starts: a frame that takes no time.
        s.engine.clock().delta = 0.0;
        s.nav.Frame();
        s.engine.clock().delta = kFrameTime;
    }
    ~OurScene() {
        for (GameObject* o : agents) s.engine.DestroyNow(*o);
    }
    void Frame() { s.nav.Frame(); }
    Vec2 Where(std::size_t i) const { return agents[i]->transform().Position(); }
};

// --- Bare: a crowd fed by hand ---

struct BareScene {
    struct CrowdFree {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };
    std::unique_ptr<dtCrowd, CrowdFree> crowd{dtAllocCrowd()};

    BareScene() {
        const NavMeshData& mesh = *TheShared().nav.Mesh();
        // The same capacity as ours: it grows by doubling from 64.
        crowd->init(512, Navigation::kCrowdRadius, &mesh.Mesh());
        Navigation::ConfigureCrowd(*crowd);
        dtCrowdAgentParams params;
        Navigation::FillParams(params, kRadius, kSpeed, kAcceleration, true);
        const float extents[3] = {3.0f, 1.0f, 3.0f};
        for (const Trip& t : TheTrips()) {
            float from[3], to[3], nearest[3];
            NavMeshData::To3D(t.from, from);
            NavMeshData::To3D(t.to, to);
            const int index = crowd->addAgent(from, &params);
            dtPolyRef ref = 0;
            mesh.Query().findNearestPoly(to, extents, &mesh.Filter(), &ref, nearest);
            crowd->requestMoveTarget(index, ref, nearest);
        }
    }
    void Frame() { crowd->update(kFrameTime, nullptr); }
    Vec2 Where(std::size_t i) const {
        const float* p = crowd->getAgent(static_cast<int>(i))->npos;
        return {p[0], p[2]};
    }
};

template <class Scene>
void Run(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) scene->Frame();
        state.PauseTiming();
        // How far the agents got, to see that both sides did the walking.
        double walked = 0;
        for (std::size_t i = 0; i < TheTrips().size(); ++i)
            walked += Vec2::Distance(scene->Where(i), TheTrips()[i].from);
        state.counters["walked"] = walked / TheTrips().size();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void Ours(benchmark::State& state) { Run<OurScene>(state); }
void Bare(benchmark::State& state) { Run<BareScene>(state); }
BENCHMARK(Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);
BENCHMARK(Bare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);

}  // namespace
}  // namespace vb

int main(int argc, char** argv) {
    return vb::bench::RunWithRatios(argc, argv, {{"Ours", "Bare", "ours/bare"}}, {.interleave = true});
}
