#include <gtest/gtest.h>

#include "ServicesWorld.hpp"
#include "platform/Camera.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Cursor.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/VirtualCamera.hpp"
#include "session/CameraShakeController.hpp"
#include "session/CameraTarget.hpp"
#include "session/CursorController.hpp"
#include "session/ShockWaveManager.hpp"

namespace vb::test {
namespace {

// A camera at the origin and no level session controller, as while the
// first level scene of a run is being loaded.
class CameraEffects : public ::testing::Test {
  protected:
    CameraEffects() {
        GameObject& cam = w.Make("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
    }
    void PointAt(Vec2 world) { w.input().SetPointer(camera->WorldToScreenPoint(world)); }
    // Wired while inactive, as a template is, so that OnCreate sees the fields.
    template <class F>
    GameObject& MakeWired(const std::string& name, F&& wire) {
        GameObject& o = w.Make(name);
        o.SetActive(false);
        wire(o);
        o.SetActive(true);
        return o;
    }

    ServicesWorld s{"camera-effects"};
    TestWorld& w = s.w;
    Camera* camera = nullptr;
};

TEST_F(CameraEffects, TheTargetFollowsHalfwayToThePointerWithinThresholdOfThePlayer) {
    GameObject& player = w.Make("Player");
    player.SetTag("Player");
    player.transform().SetPosition({2, 1});
    GameObject& object = w.Make("CameraTarget");
    auto& target = object.AddComponent<CameraTarget>();
    target.threshold = 3;
    target.mainCam = camera;
    w.Step();
    EXPECT_EQ(object.transform().Position(), Vec2(2, 1));  // starts on the player
    EXPECT_FALSE(target.RunningCutscene());

    const struct {
        Vec2 pointer, expected;
    } cases[] = {
        {{8.8f, 1}, {5, 1}},          // far right: stops threshold units right of the player
        {{4, 2}, {3, 1.5f}},          // near: halfway
        {{-8, -4.9f}, {-1, -1.95f}},  // each axis limited on its own
        {{2, 4.9f}, {2, 2.95f}},
    };
    for (const auto& c : cases) {
        PointAt(c.pointer);
        w.Step(3);  // it moves on physics steps
        EXPECT_NEAR(object.transform().Position().x, c.expected.x, 1e-3) << c.pointer.x;
        EXPECT_NEAR(object.transform().Position().y, c.expected.y, 1e-3) << c.pointer.y;
    }

    Destroy(player);  // the dead player goes; the target stays where it was
    w.Step(3);
    EXPECT_NEAR(object.transform().Position().x, 2, 1e-3);
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

TEST_F(CameraEffects, ASecondShakeReplacesTheFirstAndAPausedGameHoldsIt) {
    VirtualCamera* vcam = nullptr;
    CameraShakeController* shake = nullptr;
    MakeWired("Follow Camera", [&](GameObject& o) {
        vcam = &o.AddComponent<VirtualCamera>();
        vcam->noiseAmplitude = 0.7f;  // whatever the scene left: still at start
        shake = &o.AddComponent<CameraShakeController>();
    });
    w.Step();
    EXPECT_EQ(vcam->noiseAmplitude, 0.0f);

    shake->ShakeCamera(1, 0.2f);
    EXPECT_EQ(vcam->noiseAmplitude, 1.0f);
    w.StepSeconds(0.1);
    shake->ShakeCamera(5, 0.3f);
    EXPECT_EQ(vcam->noiseAmplitude, 5.0f);
    w.StepSeconds(0.25);  // past the end of the first shake
    EXPECT_EQ(vcam->noiseAmplitude, 5.0f);
    w.StepSeconds(0.07);
    EXPECT_EQ(vcam->noiseAmplitude, 0.0f);
    EXPECT_LE(shake->timer, 0.0f);

    shake->ShakeCamera(2, 0.2f);
    Time::SetTimeScale(0.0f);
    w.StepSeconds(1.0);
    EXPECT_EQ(vcam->noiseAmplitude, 2.0f);
    Time::SetTimeScale(1.0f);
    w.StepSeconds(0.22);
    EXPECT_EQ(vcam->noiseAmplitude, 0.0f);
}

TEST_F(CameraEffects, ASecondExplosionRestartsTheWaveAndAResetStopsIt) {
    SpriteRenderer* sprite = nullptr;
    ShockWaveManager* wave = nullptr;
    const MaterialRef shared = MaterialLibrary::Current().Find("ShockWave");
    ASSERT_NE(shared, nullptr);
    MakeWired("ShockWave", [&](GameObject& o) {
        sprite = &o.AddComponent<SpriteRenderer>();
        sprite->SetSharedMaterial(shared);
        wave = &o.AddComponent<ShockWaveManager>();
        wave->shockWaveRend = sprite;
    });
    const int id = ShockWaveManager::_waveDistanceFromCenter;
    const auto value = [&] { return wave->_material->GetFloat(id); };
    ASSERT_NE(wave->_material, shared);  // its own copy
    w.Step();

    wave->ActivateShockWave();
    w.StepSeconds(0.375);
    EXPECT_NEAR(value(), -0.1f + 1.1f * 0.5f, 0.04f);
    wave->CallShockWave();  // the second explosion
    EXPECT_LT(value(), -0.05f);
    w.StepSeconds(0.5);
    EXPECT_GT(value(), 0.6f);
    EXPECT_LT(value(), 0.9f);  // a wave that kept going would be past 1 by now
    w.StepSeconds(0.3);
    EXPECT_EQ(value(), 1.0f);
    w.StepSeconds(0.5);
    EXPECT_EQ(value(), 1.0f);  // held until the exploding object resets it
    EXPECT_FALSE(wave->WaveRunning());

    wave->ResetShockWave();
    EXPECT_EQ(value(), -0.1f);
    wave->ActivateShockWave();
    w.StepSeconds(0.2);
    wave->ResetShockWave();  // the bomb is put away mid-wave
    w.StepSeconds(0.3);
    EXPECT_EQ(value(), -0.1f);
    EXPECT_EQ(shared->GetFloat(id), -0.1f);  // other users of the material never moved
}

TEST_F(CameraEffects, ThePointerPictureFollowsTheCollider) {
    MakeWired("Cursor", [&](GameObject& o) {
        o.AddComponent<BoxCollider2D>().SetIsTrigger(true);
        auto& cursor = o.AddComponent<CursorController>();
        cursor.cursorTexture = "cursor_crosshair";
        cursor.cursorHotSpot = {12.8f, 12.8f};
        cursor.cursorMode = CursorMode::ForceSoftware;
    });
    PointAt({4, 4});
    w.Step();
    EXPECT_EQ(Cursor::Current().picture, "cursor_crosshair");
    EXPECT_EQ(Cursor::Current().hotSpot, Vec2(12.8f, 12.8f));
    EXPECT_EQ(Cursor::Current().mode, CursorMode::Auto);  // the start is always automatic

    PointAt({0.2f, -0.3f});
    w.Step(2);
    EXPECT_EQ(Cursor::Current().picture, "cursor_crosshair");
    EXPECT_EQ(Cursor::Current().mode, CursorMode::ForceSoftware);

    PointAt({3, 0});
    w.Step();
    EXPECT_EQ(Cursor::Current().picture, "");  // the system's pointer
    EXPECT_EQ(Cursor::Current().hotSpot, Vec2(0, 0));
    EXPECT_EQ(Cursor::Current().mode, CursorMode::ForceSoftware);
}

}  // namespace
}  // namespace vb::test
