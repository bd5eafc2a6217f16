// A big crowd steps the agents out of the camera's sight in turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "TestWorld.hpp"
#include "platform/Camera.hpp"
#include "platform/navigation/CrowdStepper.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/navigation/Navigation.hpp"

namespace vb::test {
namespace {

// An open floor 100 cells wide and 30 high, walled round; the top-left corner at (0, 0).
TileMap OpenFloor() {
    TileMap map;
    std::string floor(100, '.');
    floor.front() = floor.back() = '#';
    map.rows.assign(30, floor);
    map.rows.front() = map.rows.back() = std::string(100, '#');
    map.legend['#'] = {TileKind::Role::Wall, "TileWall2", "Wall"};
    map.legend['.'] = {TileKind::Role::Floor, "TileFloor2", "Floor"};
    return map;
}

// Twelve agents in the camera's sight at the floor's left end, and the
// rest of `count` far off to the right; every one walks eight units right,
// with no avoidance, so that each goes as fast as its steps take it.
struct Crowd {
    TestWorld w;
    TileMap map;
    bool built;
    std::vector<NavAgent*> inSight, outOfSight;

    Crowd(int count, bool camera, TileMap floor = OpenFloor())
        : map(std::move(floor)), built(w.engine.GetSystem<Navigation>().Build(map)) {
        if (camera) {
            GameObject& o = w.Make("Main Camera");
            o.SetTag("MainCamera");
            o.transform().SetPosition({10.0f, -15.0f});
            o.AddComponent<Camera>().orthographicSize = 5.0f;
        }
        for (int i = 0; i < std::min(count, 12); ++i) {
            const Vec2 at{4.0f + 1.5f * static_cast<float>(i % 4),
                          -11.0f - 2.0f * static_cast<float>(i / 4)};
            inSight.push_back(&Agent(at, at + Vec2{8.0f, 0.0f}));
        }
        for (int i = 12; i < count; ++i) {
            const Vec2 at{40.0f + 1.2f * static_cast<float>((i - 12) % 25),
                          -2.5f - 1.2f * static_cast<float>((i - 12) / 25)};
            outOfSight.push_back(&Agent(at, at + Vec2{8.0f, 0.0f}));
        }
    }
    NavAgent& Agent(Vec2 at, Vec2 destination) {
        GameObject& o = w.Make("Agent");
        o.transform().SetPosition(at);
        NavAgent& agent = o.AddComponent<NavAgent>();
        agent.obstacleAvoidance = false;
        agent.SetDestination(destination);
        return agent;
    }

    // Over `frames` frames: how many frames each agent moved in, and how far it went.
    struct Walk {
        std::vector<int> moves;
        std::vector<float> distance;
    };
    Walk Track(const std::vector<NavAgent*>& agents, int frames) {
        Walk walk{std::vector<int>(agents.size()), std::vector<float>(agents.size())};
        std::vector<Vec2> last;
        for (NavAgent* a : agents) last.push_back(a->transform().Position());
        for (int frame = 0; frame < frames; ++frame) {
            w.Step();
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const Vec2 now = agents[i]->transform().Position();
                walk.moves[i] += now != last[i] ? 1 : 0;
                walk.distance[i] += Vec2::Distance(now, last[i]);
                last[i] = now;
            }
        }
        return walk;
    }
};

float Mean(const std::vector<float>& values) {
    float sum = 0.0f;
    for (float v : values) sum += v;
    return values.empty() ? 0.0f : sum / static_cast<float>(values.size());
}

TEST(CrowdStepper, ABigCrowdStepsTheAgentsOutOfSightInTurnsAndAtTheSamePace) {
    Crowd crowd(300, true);
    ASSERT_TRUE(crowd.built);
    crowd.w.engine.GetSystem<Navigation>().SetStepInTurns(true);
    crowd.w.Step(30);  // under way
    const CrowdStepper& stepper = crowd.w.engine.GetSystem<Navigation>().Stepper();
    EXPECT_EQ(stepper.InCrowd(), 300);
    EXPECT_LT(stepper.Stepped(), 12 + 288 / CrowdStepper::kTurns + 2);

    // One second's walk: long enough to see the turns and short of the end.
    std::vector<NavAgent*> all = crowd.inSight;
    all.insert(all.end(), crowd.outOfSight.begin(), crowd.outOfSight.end());
    const Crowd::Walk walk = crowd.Track(all, 60);
    const std::size_t seen = crowd.inSight.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("agent " + std::to_string(i));
        if (i < seen) {
            EXPECT_EQ(walk.moves[i], 60);
        } else {
            EXPECT_GE(walk.moves[i], 60 / CrowdStepper::kTurns);
            EXPECT_LE(walk.moves[i], 60 / CrowdStepper::kTurns + 1);
        }
        // Every one found its path on the way, in sight or not.
        EXPECT_TRUE(all[i]->HasPath());
    }
    const std::vector<float> near(walk.distance.begin(), walk.distance.begin() + seen);
    const std::vector<float> far(walk.distance.begin() + seen, walk.distance.end());
    EXPECT_GT(Mean(near), 2.5f);
    EXPECT_NEAR(Mean(far), Mean(near), 0.1f * Mean(near));
}

TEST(CrowdStepper, EveryAgentStepsEveryFrameUnlessTurnsAreOnForABigCrowdInACamerasView) {
    struct Case {
        const char* what;
        int count;
        bool camera;
        bool inTurns;
    };
    const Case cases[] = {
        {"turns off, as by default", 300, true, false},
        {"a few hundred", CrowdStepper::kTurnsFrom, true, true},
        {"no camera", 300, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Crowd crowd(c.count, c.camera);
        ASSERT_TRUE(crowd.built);
        crowd.w.engine.GetSystem<Navigation>().SetStepInTurns(c.inTurns);
        crowd.w.Step(30);
        const Crowd::Walk walk = crowd.Track(crowd.outOfSight, 20);
        for (int moves : walk.moves) EXPECT_EQ(moves, 20);
    }
}

// Detour searches a long path over several updates, and forgets one that
// its agent does not collect soon enough: an agent out of sight whose path
// is on its way steps every frame until it has it.
TEST(CrowdStepper, AnAgentOutOfSightGetsAPathThatTakesLongToFind) {
    // A field of pillars makes the mesh many small pieces and a long path slow to find.
    TileMap pillars = OpenFloor();
    for (int row = 3; row < 29; row += 3)
        for (int col = 3; col < 99; col += 3) pillars.rows[row][col] = '#';
    Crowd crowd(0, true, pillars);
    ASSERT_TRUE(crowd.built);
    crowd.w.engine.GetSystem<Navigation>().SetStepInTurns(true);
    NavAgent* far = nullptr;
    for (int i = 0; i < 270; ++i) {
        // Columns 61, 64, 67 and on: clear of the pillars.
        const Vec2 at{61.5f + 3.0f * static_cast<float>(i % 13),
                      -1.5f - static_cast<float>(i / 13)};
        NavAgent& agent = crowd.Agent(at, at + Vec2{0.5f, 0.0f});
        if (i == 100) far = &agent;
    }
    far->SetDestination({2.0f, -15.0f});
    crowd.w.Step(60);
    EXPECT_TRUE(far->HasPath());
    EXPECT_GT(crowd.w.engine.GetSystem<Navigation>().Stepper().InCrowd(),
              crowd.w.engine.GetSystem<Navigation>().Stepper().Stepped());
}

}  // namespace
}  // namespace vb::test
