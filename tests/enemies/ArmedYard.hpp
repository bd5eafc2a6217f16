#pragma once
// A long yard with one wall, wired like a level (player, cameras, shock wave,
// sounds), where each test sets armed enemies loose from their real templates.
// The wall's block spans x 10 to 12 and y -3 to 7.
#include <gtest/gtest.h>

#include <string>

#include "ServicesWorld.hpp"
#include "platform/SceneFile.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "player/Ak47Bullet1.hpp"
#include "player/PlayerController.hpp"

namespace vb::test {

class ArmedYard : public ::testing::Test {
  protected:
    explicit ArmedYard(bool mobile = false) : world("armed", mobile) {}

    void SetUp() override {
        world.Save().lastChackPointPos = {-25, 0};
        world.w.engine.LoadSceneNow("ArmedYard");
        Step();
        player = FindObjectOfType<PlayerController>();
        ASSERT_NE(player, nullptr);
    }

    // An enemy from its template; it starts on the next frame.
    template <class Controller>
    Controller& Make(const char* templateName, Vec2 at) {
        GameObject& o = Instantiate(TemplateRef{templateName}, at);
        return *o.GetComponent<Controller>();
    }
    void PlacePlayer(Vec2 at) { player->transform().SetPosition(at); }
    void Step(int frames = 1) { world.w.Step(frames); }
    void Seconds(double s) { world.w.StepSeconds(s); }
    // A player's shot that has just touched the enemy.
    template <class Controller>
    void Shoot(Controller& enemy, int damage) {
        GameObject& shot = world.w.Make("Shot");
        shot.SetTag("PlayerBullet");
        shot.AddComponent<Ak47Bullet1>().damage = damage;
        Collision2D hit;
        hit.gameObject = &shot;
        enemy.OnContact(hit);
    }
    int CountActive(const std::string& name) {
        int n = 0;
        world.w.engine.ForEachObject(
            [&](GameObject& o) { n += o.Name() == name && o.ActiveInHierarchy(); });
        return n;
    }
    int CountNamed(const std::string& name) {
        int n = 0;
        world.w.engine.ForEachObject([&](GameObject& o) { n += o.Name() == name; });
        return n;
    }
    // Sounds of one effect started on any source so far.
    int SoundsPlayed(Fx effect) { return test::SoundsPlayed(world.w.engine, effect); }

    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "enemies"};
    ServicesWorld world;
    PlayerController* player = nullptr;
};

}  // namespace vb::test
