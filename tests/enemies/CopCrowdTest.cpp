// A crowd of cops is cheap because their bodies are plain (no continuous
// collision among them) and leave keeping apart to their agents. These
// tests hold what that must not cost: no cop through a wall, and the
// player's rounds still stopping on a cop however fast they fly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesWorld.hpp"
#include "enemies/CopController.hpp"
#include "platform/SceneFile.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "player/LaunchedProjectile.hpp"

namespace vb::test {
namespace {

constexpr float kWallLeft = 0.0f;  // the pen's wall, one cell thick, from x 0 to x 1
constexpr Vec2 kPlayerAt{5.0f, 0.0f};

// The pen: the player on the right of the wall, the cops on its left with
// no way round.
class CopPen : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Save().lastChackPointPos = kPlayerAt;
        world.w.engine.LoadSceneNow("CopPen");
        Step();
        ASSERT_NE(FindObjectOfType<PlayerController>(), nullptr);
    }

    // Forty cops in a block on the left; `sighted` ones chase the player
    // from the first frame, the others stand where they are.
    std::vector<CopController*> Crowd(bool sighted) {
        std::vector<CopController*> cops;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 5; ++j) {
                const Vec2 at{-15.0f + 1.5f * static_cast<float>(i),
                              -4.0f + 1.3f * static_cast<float>(j)};
                GameObject& o = Instantiate(TemplateRef{"Cop"}, at);
                CopController& cop = *o.GetComponent<CopController>();
                cop.visionRadius = sighted ? 40.0f : 0.1f;
                cops.push_back(&cop);
            }
        return cops;
    }
    void Step(int frames = 1) { world.w.Step(frames); }

    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "enemies"};
    ServicesWorld world{"copcrowd"};
};

float Rightmost(const std::vector<CopController*>& cops) {
    float x = -1e9f;
    for (const CopController* c : cops) x = std::max(x, c->transform().Position().x);
    return x;
}

TEST_F(CopPen, AFastCrowdDrivenIntoAThinWallStaysOnItsSide) {
    struct Case {
        const char* how;
        bool walked;  // by their agents, else flung by their bodies
    };
    for (const Case c :
         {Case{"walked by their agents", true}, Case{"flung by their bodies", false}}) {
        SCOPED_TRACE(c.how);
        SetUp();  // a fresh pen
        const std::vector<CopController*> cops = Crowd(c.walked);
        Step();
        float farthest = -1e9f;
        for (int frame = 0; frame < 240; ++frame) {
            for (CopController* cop : cops) {
                if (c.walked) {
                    // Six times the chase speed: half a cell every physics step.
                    cop->GetComponent<NavAgent>()->speed = 25.0f;
                    cop->GetComponent<NavAgent>()->acceleration = 500.0f;
                } else if (frame == 0) {
                    cop->GetComponent<Rigidbody2D>()->SetVelocity({80.0f, 0.0f});
                }
            }
            Step();
            farthest = std::max(farthest, Rightmost(cops));
        }
        EXPECT_GT(farthest, kWallLeft - 1.0f);  // they did reach the wall
        EXPECT_LT(farthest, kWallLeft);         // and none went into it or through it
    }
}

// The rounds are bullets: a round that crosses more than a cop's width in
// one physics step still stops on the cop in its way.
TEST_F(CopPen, AFastRoundStopsOnTheCopItMeets) {
    for (const char* round : {"FamasBullet1", "McxBullet1", "BoitoBullet1"}) {
        SCOPED_TRACE(round);
        GameObject& o = Instantiate(TemplateRef{"Cop"}, {-10.0f, 0.0f});
        CopController& cop = *o.GetComponent<CopController>();
        cop.visionRadius = 0.1f;
        Step();
        const int life = cop.life;

        // As fast as a body goes (2 units a physics step), from where its
        // steps would fall on either side of the 0.6-wide cop.
        GameObject& shot = Instantiate(TemplateRef{round}, {-14.9f, 0.0f});
        auto& projectile = *shot.GetComponent<LaunchedProjectile>();
        projectile.speed = 100.0f;
        ASSERT_GT(projectile.damage, 0);
        shot.SetActive(true);
        Step(6);
        EXPECT_EQ(cop.life, life - projectile.damage);
        EXPECT_FALSE(shot.ActiveSelf());  // back in its pool, not flying on
        Destroy(o);
        Step();
    }
}

}  // namespace
}  // namespace vb::test
