#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.hpp"
#include "platform/SceneFile.hpp"
#include "player/PlayerController.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SceneCatalogue.hpp"
#include "world/doors/LevelDoor.hpp"

namespace vb::test {
namespace {

// What a door leads to, read before its scene goes.
struct DoorSeen {
    std::string path;
    Vec2 position;
    float rotation;
    std::string next;
    int code;
    Vec2 spawn;
};

// The game as it starts from the command line, on one floor of the bank with
// every door's condition met.
class FloorWalk {
  public:
    explicit FloorWalk(bool mobile) : w(1, mobile) {
        SaveSystem::SetSaveFolder(TestFolder(mobile ? "walk-mobile" : "walk-pc"));
        Instantiate(TemplateRef{"GameManager"});
    }
    ~FloorWalk() { SaveSystem::SetSaveFolder({}); }

    void Open(const std::string& scene, Vec2 spawn) {
        SaveData& save = SaveSystem::LocalData();
        save.getKey = save.repairedPowerPanel = save.getBlueCard = true;
        save.arenasCompleted = save.cutFinalVaultPassed = true;
        save.arena1DoorOpened = save.arena2DoorOpened = save.arena3DoorOpened =
            save.arena4DoorOpened = true;
        save.boss01Dead = save.alarmTriggered = false;
        // Seen already: a first-arrival cutscene would hold the clock at the door.
        save.cutCameraSecurityPassed = save.cutBombermanPassed = true;
        save.cutBoss01Passed = true;
        save.lastChackPointPos = spawn;
        w.engine.LoadSceneNow(scene);
        w.Step(3);
        // The floor's guards, and the barrier the boss keeps the player in
        // with, would only get in the way of the walk.
        for (const char* group : {"Cops", "Enemies", "Places/WallLimitPlayer"})
            if (GameObject* enemies = w.engine.ActiveScene().FindPath(group))
                enemies->SetActive(false);
    }

    std::vector<DoorSeen> Doors() {
        std::vector<DoorSeen> doors;
        const bool pc = GameManager::Instance()->ChangePlatformManager()->IsPC();
        for (LevelDoor* door : FindObjectsOfType<LevelDoor>()) {
            const Transform& t = door->transform();
            doors.push_back({door->gameObject().Path(),
                             t.Position(),
                             t.Rotation(),
                             pc ? door->nameNextScenePC : door->nameNextSceneMobile,
                             door->nextSceneNumber,
                             {door->nextPositionX, door->nextPositionY}});
        }
        return doors;
    }

    // The side of the door the floor is on: doors sit on a wall face.
    Vec2 Outward(const DoorSeen& door) {
        const float a = door.rotation * kDeg2Rad;
        const Vec2 normal{-std::sin(a), std::cos(a)};
        const TileMap& map = *w.engine.ActiveScene().Tiles();
        int col = 0, row = 0;
        map.CellAt(door.position + normal * 1.5f, col, row);
        return map.IsWalkable(col, row) ? normal : normal * -1.0f;
    }

    GameObject& Player() {
        GameObject* player = FindWithTag("Player");
        if (!player) throw std::runtime_error("no player in " + Scenes::ActiveName());
        return *player;
    }

    // On PC the player walks into the door with the keys; on mobile, whose
    // joysticks a test does not hold, it is put against it.
    void WalkInto(const DoorSeen& door, bool mobile) {
        const Vec2 out = Outward(door);
        GameObject& player = Player();
        if (mobile) {
            player.transform().SetPosition(door.position + out * 0.6f);
            w.Step(3);
            return;
        }
        player.transform().SetPosition(door.position + out * 1.6f);
        w.Step();
        const Key toward =
            std::abs(out.x) > 0.5f ? (out.x > 0 ? Key::A : Key::D) : (out.y > 0 ? Key::S : Key::W);
        w.input().SetKey(toward, true);
        for (int i = 0; i < 60 && Time::TimeScale() > 0.0f; ++i) w.Step();
        w.input().SetKey(toward, false);
    }

    TestWorld w;
};

class EveryDoor : public ::testing::TestWithParam<bool> {};

TEST_P(EveryDoor, LeadsToItsSceneWithThePlayerAtTheSavedSpawn) {
    const bool mobile = GetParam();
    std::size_t walked = 0;
    // Each floor opens where a new game starts, as `--scene` would open it.
    const Vec2 start = SaveData{}.lastChackPointPos;
    for (const ProgressScene& floor : SceneCatalogue::All()) {
        const std::string scene = SceneCatalogue::WithPlatform(floor.baseName, !mobile);
        std::vector<DoorSeen> doors;
        {
            FloorWalk look(mobile);
            look.Open(scene, start);
            doors = look.Doors();
        }
        EXPECT_FALSE(doors.empty()) << scene << " has no way out";
        for (const DoorSeen& door : doors) {
            SCOPED_TRACE(scene + ": " + door.path);
            FloorWalk trip(mobile);
            trip.Open(scene, start);
            trip.WalkInto(door, mobile);
            trip.w.StepSeconds(GameManager::Instance()->LoadingManager()->DelayLevelTrasition() +
                               0.2);
            ASSERT_EQ(Scenes::ActiveName(), door.next) << "the door did not open";
            trip.w.Step(2);
            const Vec2 at = trip.Player().transform().Position();
            EXPECT_NEAR(at.x, door.spawn.x, 0.01f);
            EXPECT_NEAR(at.y, door.spawn.y, 0.01f);
            EXPECT_EQ(SaveSystem::LocalData().dereDeviScene, door.code);
            EXPECT_EQ(SceneCatalogue::SceneName(door.code, !mobile), door.next)
                << "the progress code names another scene";
            // The spawn stands clear on the floor, away from every door there.
            const TileMap& map = *trip.w.engine.ActiveScene().Tiles();
            int col = 0, row = 0;
            map.CellAt(door.spawn, col, row);
            EXPECT_TRUE(map.IsWalkable(col, row)) << "spawn off the floor";
            for (const DoorSeen& there : trip.Doors())
                EXPECT_GT(Vec2::Distance(there.position, door.spawn), 1.5f)
                    << "spawn on " << there.path;
            ++walked;
        }
    }
    EXPECT_GE(walked, SceneCatalogue::All().size()) << "fewer doors than floors";
}

INSTANTIATE_TEST_SUITE_P(Builds, EveryDoor, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mobile" : "PC"; });

}  // namespace
}  // namespace vb::test

namespace vb::test {
namespace {

TEST(SecretPassage, TheSealedStoreroomPaysWhoeverFindsItOnceAVisit) {
    FloorWalk walk(false);
    walk.Open("ComputersRoom_PC", {-17.5f, 1.0f});
    SaveData& save = SaveSystem::LocalData();
    save.numberOfCoins = 0;
    PlayerController& player = *walk.Player().GetComponent<PlayerController>();
    player.SetPlayerLife(3);
    const auto hold = [&](Key key, double seconds) {
        walk.w.input().SetKey(key, true);
        walk.w.StepSeconds(seconds);
        walk.w.input().SetKey(key, false);
        walk.w.Step();
    };
    hold(Key::A, 2.5);  // west into the server room's wall, through it and along the storeroom
    ASSERT_GT(walk.Player().transform().Position().y, 9.0f) << "the passage leads into the storeroom";
    EXPECT_EQ(save.numberOfCoins, 5) << "the fat coin";
    EXPECT_EQ(player.PlayerLife(), 8) << "and the vest";

    // Back out and in again: what was taken stays taken while on the floor.
    walk.Player().transform().SetPosition({-12, 10});
    hold(Key::S, 0.8);
    ASSERT_LT(walk.Player().transform().Position().y, 5.0f) << "back in the server room";
    walk.Player().transform().SetPosition({-17.5f, 1.0f});
    hold(Key::A, 2.5);
    ASSERT_GT(walk.Player().transform().Position().y, 9.0f);
    EXPECT_EQ(save.numberOfCoins, 5);
    EXPECT_EQ(walk.w.engine.ErrorCount(), 0);
}

}  // namespace
}  // namespace vb::test
