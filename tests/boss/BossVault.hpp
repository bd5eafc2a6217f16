#pragma once
// The final vault as a player finds it, with the game's services in place:
// each test sets the save's flags, then the floor loads. The boss, its
// weapons and its level script are the real ones from the floor's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ServicesWorld.hpp"
#include "boss/BallisticMissile1.hpp"
#include "boss/BallisticMissileController.hpp"
#include "boss/Boss01_Controller.hpp"
#include "boss/Boss01_MovementController.hpp"
#include "boss/KickController.hpp"
#include "boss/MiniGunBullet1.hpp"
#include "boss/MiniGunController.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "player/Ak47Bullet1.hpp"
#include "player/PlayerController.hpp"

namespace vb::test {

class BossVault : public ::testing::Test {
  public:
    BossVault() : world("boss") {}

    // Loads the floor; by default the entrance cutscene has been seen.
    void Enter(bool cutscenePassed = true, bool bossDead = false) {
        Save().lastChackPointPos = {0.0f, 11.5f};
        Save().cutBoss01Passed = cutscenePassed;
        Save().boss01Dead = Save().alarmTriggered = bossDead;
        world.w.engine.LoadSceneNow("FinalVault_PC");
        Step();
        player = FindObjectOfType<PlayerController>();
        ASSERT_NE(player, nullptr);
    }

    GameObject& At(const std::string& path) {
        GameObject* o = world.w.engine.ActiveScene().FindPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    GameObject& BossObject() { return At("Places/Boss01"); }
    Boss01_Controller& Boss() { return *BossObject().GetComponent<Boss01_Controller>(); }
    Boss01_MovementController& Movement() {
        return *BossObject().GetComponent<Boss01_MovementController>();
    }
    BehaviourTreeRunner& Tree() { return *BossObject().GetComponent<BehaviourTreeRunner>(); }
    MiniGunController& MiniGun() { return *BossObject().GetComponent<MiniGunController>(); }
    BallisticMissileController& Launcher() {
        return *BossObject().GetComponent<BallisticMissileController>();
    }
    KickController& Kick() { return *BossObject().GetComponent<KickController>(); }
    // The boss stands still and does only what the test asks of it.
    void QuietBoss() {
        Tree().SetEnabled(false);
        Movement().SetMove(false);
        Step();
    }

    void PlacePlayer(Vec2 at) { player->transform().SetPosition(at); }
    void Step(int frames = 1) { world.w.Step(frames); }
    void Seconds(double s) { world.w.StepSeconds(s); }
    // A player's shot that has just touched the boss.
    void Shoot(int damage) {
        GameObject& shot = world.w.Make("Shot");
        shot.SetTag("PlayerBullet");
        shot.AddComponent<Ak47Bullet1>().damage = damage;
        Collision2D hit;
        hit.gameObject = &shot;
        Boss().OnContact(hit);
    }
    // Sounds of one effect started so far (on `source` only, when given).
    int SoundsPlayed(Fx effect, const std::string& source = "") {
        return test::SoundsPlayed(world.w.engine, effect, source);
    }
    SaveData& Save() { return world.Save(); }

    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "world"};
    ServicesWorld world;
    PlayerController* player = nullptr;
};

}  // namespace vb::test
