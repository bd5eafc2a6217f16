// Agents on the navigation mesh of a tile map.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestWorld.hpp"
#include "platform/Layers.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/navigation/NavMeshSettings.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace vb::test {
namespace {

// A wall splits the room from the top; the way round is through the two
// rows at the bottom. One unit per cell, the top-left corner at (0, 0).
const std::vector<std::string> kRoom = {
    "###########",  //
    "#....#....#",  //
    "#....#....#",  //
    "#....#....#",  //
    "#.........#",  //
    "#.........#",  //
    "###########",  //
};
const Vec2 kLeft{2.5f, -1.5f};
const Vec2 kRight{8.5f, -1.5f};

TileMap Room(const std::vector<std::string>& rows = kRoom) {
    TileMap map;
    map.rows = rows;
    map.legend['#'] = {TileKind::Role::Wall, "TileWall2", "Wall"};
    map.legend['.'] = {TileKind::Role::Floor, "TileFloor2", "Floor"};
    return map;
}

struct NavFixture {
    TestWorld w;
    Navigation& nav = w.engine.GetSystem<Navigation>();
    TileMap map = Room();
    bool built = nav.Build(map);

    NavAgent& Agent(Vec2 at, float speed = 3.5f) {
        GameObject& o = w.Make("Agent");
        o.transform().SetPosition(at);
        NavAgent& agent = o.AddComponent<NavAgent>();
        agent.speed = speed;
        return agent;
    }
    bool InWall(Vec2 p) const {
        int col, row;
        map.CellAt(p, col, row);
        return !map.IsWalkable(col, row);
    }
};

// The room's walls in the physics world too, as a scene gets them.
void TileWallsFor(NavFixture& f) {
    Scene& scene = f.w.engine.ActiveScene();
    scene.SetTiles(f.map);
    f.w.engine.Wake(f.w.engine.GetSystem<PhysicsWorld>().BuildTileWalls(scene));
}

TEST(NavAgent, WalksAroundAWallAndStopsWithinItsStoppingDistance) {
    NavFixture f;
    ASSERT_TRUE(f.built);
    NavAgent& agent = f.Agent(kLeft);
    agent.stoppingDistance = 0.5f;
    ASSERT_TRUE(agent.SetDestination(kRight));
    GameObject& o = agent.gameObject();

    float lowest = 0;
    float previous = 1e9f;
    float first = -1;
    int shrinking = 0, growing = 0;
    for (int frame = 0; frame < 600; ++frame) {
        f.w.Step();
        const Vec2 p = o.transform().Position();
        EXPECT_FALSE(f.InWall(p)) << "frame " << frame << " at " << p.x << ", " << p.y;
        lowest = std::min(lowest, p.y);
        const float remaining = agent.RemainingDistance();
        if (first < 0 && agent.HasPath()) first = remaining;
        if (remaining < previous - 1e-4f) ++shrinking;
        if (remaining > previous + 1e-3f) ++growing;
        previous = remaining;
    }
    const float straight = Vec2::Distance(kLeft, kRight);
    EXPECT_GT(first, straight + 2.0f);  // measured along the way round
    EXPECT_LT(lowest, -4.0f);           // it went through the gap
    EXPECT_GT(shrinking, 60);
    EXPECT_LE(growing, 2);
    EXPECT_LE(Vec2::Distance(o.transform().Position(), kRight), agent.stoppingDistance + 0.05f);
    EXPECT_LE(agent.RemainingDistance(), agent.stoppingDistance);
    EXPECT_EQ(agent.Velocity(), Vec2{});
    EXPECT_EQ(o.transform().Rotation(), 0.0f);  // agents never turn their object
    const Vec2 stood = o.transform().Position();
    f.w.Step(30);
    EXPECT_EQ(o.transform().Position(), stood);
}

TEST(NavAgent, NothingMovesWhileDisabledStoppedSlowedOrPaused) {
    struct Case {
        const char* what;
        std::function<void(NavAgent&)> hold;
        std::function<void(NavAgent&)> release;
    };
    const Case cases[] = {
        {"disabled component", [](NavAgent& a) { a.SetEnabled(false); },
         [](NavAgent& a) { a.SetEnabled(true); }},
        {"inactive object", [](NavAgent& a) { a.gameObject().SetActive(false); },
         [](NavAgent& a) { a.gameObject().SetActive(true); }},
        {"stopped", [](NavAgent& a) { a.isStopped = true; }, [](NavAgent& a) { a.isStopped = false; }},
        {"speed 0", [](NavAgent& a) { a.speed = 0; }, [](NavAgent& a) { a.speed = 3.5f; }},
        {"clock paused", [](NavAgent&) { Time::SetTimeScale(0); }, [](NavAgent&) { Time::SetTimeScale(1); }},
    };
    for (const Case& c : cases) {
        NavFixture f;
        NavAgent& agent = f.Agent({2.5f, -4.5f});
        agent.SetDestination({8.5f, -4.5f});
        f.w.Step(10);
        c.hold(agent);
        const Vec2 held = agent.transform().Position();
        f.w.Step(60);
        EXPECT_LT(Vec2::Distance(agent.transform().Position(), held), 0.02f) << c.what;
        c.release(agent);
        f.w.Step(200);
        EXPECT_LT(Vec2::Distance(agent.transform().Position(), {8.5f, -4.5f}), 0.1f) << c.what;
    }
}

TEST(NavAgent, AZeroVelocityStopsItForTheFrame) {
    NavFixture f;
    NavAgent& agent = f.Agent({2.5f, -4.5f});
    agent.SetDestination({8.5f, -4.5f});
    f.w.Step(30);
    EXPECT_GT(agent.Velocity().Length(), 1.0f);
    const Vec2 before = agent.transform().Position();
    agent.SetVelocity({});
    f.w.Step();
    EXPECT_LT(Vec2::Distance(agent.transform().Position(), before), 0.01f);
    f.w.Step(10);
    EXPECT_GT(agent.Velocity().Length(), 0.5f);  // and walks on
}

TEST(NavAgent, FollowsADestinationThatMovesEveryFrame) {
    NavFixture f;
    NavAgent& agent = f.Agent(kLeft, 4.0f);
    agent.stoppingDistance = 0.3f;
    // The quarry walks round the wall ahead of the agent.
    const std::vector<Vec2> route = {{3.5f, -4.5f}, {7.5f, -4.5f}, {8.5f, -1.5f}};
    Vec2 quarry = {2.5f, -4.5f};
    std::size_t leg = 0;
    for (int frame = 0; frame < 480; ++frame) {
        if (leg < route.size()) {
            const Vec2 to = route[leg] - quarry;
            const float step = 2.0f * static_cast<float>(TestWorld::kFrame);
            if (to.Length() <= step) {
                quarry = route[leg++];
            } else {
                quarry += to.Normalized() * step;
            }
        }
        agent.SetDestination(quarry);
        f.w.Step();
        EXPECT_FALSE(f.InWall(agent.transform().Position())) << "frame " << frame;
    }
    EXPECT_LE(Vec2::Distance(agent.transform().Position(), route.back()), 0.35f);
}

TEST(NavAgent, AnObjectMovedByCodeIsFollowed) {
    NavFixture f;
    NavAgent& agent = f.Agent(kLeft);
    agent.SetDestination({2.5f, -5.0f});
    f.w.Step(5);
    // A jump to the other side: the agent is placed there and finds its way back.
    agent.transform().SetPosition({8.5f, -2.5f});
    f.w.Step(400);
    EXPECT_LT(Vec2::Distance(agent.transform().Position(), {2.5f, -5.0f}), 0.05f);
    EXPECT_TRUE(agent.Warp({4.0f, -2.0f}));
    EXPECT_EQ(agent.transform().Position(), (Vec2{4.0f, -2.0f}));
}

TEST(NavAgent, ABodyWiderThanTheMeshsRadiusSlidesRoundTheWallsCorner) {
    NavFixture f;
    TileWallsFor(f);
    NavAgent& agent = f.Agent(kLeft);
    agent.stoppingDistance = 0.5f;
    GameObject& o = agent.gameObject();
    o.SetLayer(Layers::NameToLayer("Enemy"));
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetFreezeRotation(true);
    o.AddComponent<BoxCollider2D>().SetSize({0.6f, 0.9f});  // taller than the mesh keeps off
    agent.SetDestination(kRight);
    float lowest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        f.w.Step();
        lowest = std::min(lowest, o.transform().Position().y);
        if (frame == 60) {
            EXPECT_GT(agent.Velocity().Length(), 1.0f);
            EXPECT_EQ(rb.Velocity(), Vec2{});  // the agent places it; no drift of its own
        }
    }
    EXPECT_LT(lowest, -4.0f);
    EXPECT_LE(Vec2::Distance(o.transform().Position(), kRight), agent.stoppingDistance + 0.05f);
    // A shove while it stands does not carry it away.
    rb.AddForce({20, 0}, ForceMode2D::Impulse);
    f.w.Step(60);
    EXPECT_LT(Vec2::Distance(o.transform().Position(), kRight), 1.0f);
    EXPECT_EQ(rb.Velocity(), Vec2{});
    // Switched off mid-walk, it stands where it was.
    agent.SetDestination(kLeft);
    f.w.Step(30);
    agent.SetEnabled(false);
    const Vec2 held = o.transform().Position();
    f.w.Step(30);
    EXPECT_LT(Vec2::Distance(o.transform().Position(), held), 0.01f);
}

TEST(NavAgent, TwoAgentsGoingThroughEachOtherKeepApart) {
    NavFixture f;
    NavAgent& a = f.Agent({2.0f, -4.5f});
    NavAgent& b = f.Agent({9.0f, -4.5f});
    a.SetDestination({9.0f, -4.5f});
    b.SetDestination({2.0f, -4.5f});
    float closest = 1e9f;
    for (int frame = 0; frame < 360; ++frame) {
        f.w.Step();
        closest = std::min(closest, Vec2::Distance(a.transform().Position(), b.transform().Position()));
    }
    EXPECT_GT(closest, 0.4f);
    EXPECT_LT(Vec2::Distance(a.transform().Position(), {9.0f, -4.5f}), 0.2f);
    EXPECT_LT(Vec2::Distance(b.transform().Position(), {2.0f, -4.5f}), 0.2f);
}

// Counts the solid contacts its object makes, by the other object's name.
class ContactCount : public Component {
  public:
    std::map<std::string, int> with;
    void OnContact(const Collision2D& c) override { ++with[c.gameObject->Name()]; }
};

// The crowd keeps agents apart, so their bodies do not also collide; every
// other body still meets them, and agents switched off meet again.
TEST(NavAgent, BodiesThatAgentsWalkLeaveTheirMeetingToTheCrowd) {
    NavFixture f;
    TileWallsFor(f);
    // Eight walkers whose bodies are taller than their agents are wide press
    // round one spot, past a body that has no agent.
    std::vector<NavAgent*> walkers;
    for (int i = 0; i < 8; ++i) {
        NavAgent& agent =
            f.Agent({1.5f + 0.8f * static_cast<float>(i % 4), -1.5f - static_cast<float>(i / 4)});
        GameObject& o = agent.gameObject();
        o.SetName("Walker");
        o.AddComponent<Rigidbody2D>().SetFreezeRotation(true);
        o.AddComponent<BoxCollider2D>().SetSize({0.6f, 0.8f});
        o.AddComponent<ContactCount>();
        agent.radius = 0.35f;
        agent.SetDestination(kRight);
        walkers.push_back(&agent);
    }
    GameObject& crate = f.w.Make("Crate");
    crate.transform().SetPosition({5.5f, -4.5f});
    crate.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    crate.AddComponent<BoxCollider2D>().SetSize({0.6f, 0.6f});
    auto contacts = [&](const char* with) {
        int n = 0;
        for (NavAgent* w : walkers) n += w->GetComponent<ContactCount>()->with[with];
        return n;
    };

    f.w.Step(480);
    float closest = 1e9f;
    for (NavAgent* a : walkers) {
        EXPECT_TRUE(a->GetComponent<Rigidbody2D>()->IsWalkedByCrowd());
        EXPECT_GT(a->transform().Position().x, 4.0f);  // through the gap
        for (NavAgent* b : walkers)
            if (a != b)
                closest = std::min(
                    closest, Vec2::Distance(a->transform().Position(), b->transform().Position()));
    }
    EXPECT_GT(closest, 0.5f);  // kept apart all the same
    EXPECT_EQ(contacts("Walker"), 0);
    EXPECT_GE(contacts("Crate"), 1);

    // Off their agents, the bodies standing closest touch at once.
    for (NavAgent* w : walkers) w->SetEnabled(false);
    EXPECT_FALSE(walkers[0]->GetComponent<Rigidbody2D>()->IsWalkedByCrowd());
    f.w.Step(3);
    EXPECT_GE(contacts("Walker"), 2);
}

// A spawn or a scene's crowd makes its walkers whole before they wake, often on top of each
// other; their bodies are left to the crowd from their very first physics step.
TEST(NavAgent, WalkersMadeOnTopOfEachOtherNeverTouchEvenInTheirFirstStep) {
    NavFixture f;
    TileWallsFor(f);
    // The next frame steps the physics before the agents' turn.
    while (f.w.engine.clock().physicsAccumulator + TestWorld::kFrame < f.w.engine.clock().fixedStep)
        f.w.Step();
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = f.w.engine.CreateDormant(f.w.engine.ActiveScene(), "Walker");
        o.transform().SetPosition({2.5f + 0.05f * static_cast<float>(i), -2.5f});
        o.AddComponent<NavAgent>().SetDestination(kRight);
        o.AddComponent<Rigidbody2D>().SetFreezeRotation(true);
        o.AddComponent<BoxCollider2D>().SetSize({0.6f, 0.8f});
        o.AddComponent<ContactCount>();
        walkers.push_back(&o);
    }
    f.w.engine.Wake(walkers);
    const std::uint64_t steps = f.w.engine.GetSystem<PhysicsWorld>().StepCount();
    f.w.Step(3);
    ASSERT_GT(f.w.engine.GetSystem<PhysicsWorld>().StepCount(), steps);
    for (GameObject* o : walkers) {
        EXPECT_TRUE(o->GetComponent<Rigidbody2D>()->IsWalkedByCrowd());
        EXPECT_EQ(o->GetComponent<ContactCount>()->with["Walker"], 0);
    }
}

TEST(NavMesh, TheMeshKeepsTheRadiusFromWallsAndFindsPathsRound) {
    NavFixture f;
    ASSERT_NE(f.nav.Mesh(), nullptr);
    Vec2 on;
    EXPECT_TRUE(NavMesh::SamplePosition({2.5f, -2.5f}, 0.01f, on));
    EXPECT_FALSE(NavMesh::SamplePosition({1.1f, -2.5f}, 0.01f, on));  // 0.1 from the wall
    ASSERT_TRUE(NavMesh::SamplePosition({0.5f, -2.5f}, 1.0f, on));    // inside the wall
    EXPECT_GE(on.x, 1.0f + 0.3f - 0.01f);
    EXPECT_LE(on.x, 1.0f + 0.5f);

    const std::vector<Vec2> path = NavMesh::CalculatePath(kLeft, kRight);
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(path.front(), kLeft);
    EXPECT_EQ(path.back(), kRight);
    float length = 0;
    for (std::size_t i = 1; i < path.size(); ++i) length += Vec2::Distance(path[i - 1], path[i]);
    EXPECT_GT(length, 8.0f);
    for (const Vec2 p : path) EXPECT_FALSE(f.InWall(p));
}

TEST(NavMesh, AFloorLoadedAgainKeepsItsMeshAndAChangedOneGetsANewOne) {
    TestWorld w;
    Navigation& nav = w.engine.GetSystem<Navigation>();
    Scene& scene = w.engine.ActiveScene();
    const auto pathLength = [] {
        const std::vector<Vec2> path = NavMesh::CalculatePath(kLeft, kRight);
        float length = 0;
        for (std::size_t i = 1; i < path.size(); ++i) length += Vec2::Distance(path[i - 1], path[i]);
        return length;
    };
    scene.SetTiles(Room());
    nav.SceneBuilt(scene);
    const NavMeshData* first = nav.Mesh();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(pathLength(), 8.0f);

    scene.SetTiles(Room());
    nav.SceneBuilt(scene);
    EXPECT_EQ(nav.Mesh(), first);
    // The crowd is new, and agents made now walk the kept mesh round the wall.
    GameObject& o = w.Make("Agent");
    o.transform().SetPosition(kLeft);
    NavAgent& agent = o.AddComponent<NavAgent>();
    ASSERT_TRUE(agent.SetDestination(kRight));
    w.Step(300);
    EXPECT_LT(Vec2::Distance(o.transform().Position(), kRight), 0.5f);

    // A doorway through the wall: the mesh is built again and the way is straight.
    std::vector<std::string> open = kRoom;
    open[1][5] = '.';
    scene.SetTiles(Room(open));
    nav.SceneBuilt(scene);
    ASSERT_NE(nav.Mesh(), nullptr);
    EXPECT_NEAR(pathLength(), 6.0f, 0.01f);
    // So do other build settings: a wider radius keeps the mesh further from the walls.
    Vec2 on;
    EXPECT_TRUE(NavMesh::SamplePosition({1.35f, -2.5f}, 0.01f, on));
    w.Make("Settings").AddComponent<NavMeshSettings>().agentRadius = 0.45f;
    nav.SceneBuilt(scene);
    EXPECT_FALSE(NavMesh::SamplePosition({1.35f, -2.5f}, 0.01f, on));
}

TEST(NavMesh, WithoutAMeshAgentsStandStill) {
    TestWorld w;
    GameObject& o = w.Make("Agent");
    o.transform().SetPosition({1, 1});
    NavAgent& agent = o.AddComponent<NavAgent>();
    EXPECT_FALSE(agent.SetDestination({5, 1}));
    w.Step(30);
    EXPECT_EQ(o.transform().Position(), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), 4.0f);
    // A map whose floor is too narrow once shrunk builds nothing.
    Navigation& nav = w.engine.GetSystem<Navigation>();
    EXPECT_FALSE(nav.Build(Room({"###", "#.#", "###"}), {.agentRadius = 0.6f}));
    EXPECT_FALSE(NavMesh::IsBuilt());
}

}  // namespace
}  // namespace vb::test
