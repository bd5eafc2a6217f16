// Lights: the level a scene's global light sets, point lights cutting lit
// areas into the darkness, and switching either off.
#include <gtest/gtest.h>

#include "DrawWorld.hpp"
#include "TestWorld.hpp"
#include "platform/SceneFile.hpp"
#include "platform/render/GlobalLight2D.hpp"
#include "platform/render/Lighting.hpp"
#include "platform/render/PointLight2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb::test {
namespace {

using Rgb = std::array<int, 3>;

// A white world (the camera's background) shows the light as it is drawn.
struct LitWorld {
    DrawWorld w;
    // Must stay below w, since members are initialised in the order of their declaration and this
    // one calls into w.
    Camera& cam = w.MakeCamera(5.0f, Color::White());

    GlobalLight2D& Global(float intensity) {
        auto& g = w.world.Make("Global Light").AddComponent<GlobalLight2D>();
        g.intensity = intensity;
        return g;
    }
    // Lights reach exactly as far as radius in world units, so tests can place lamps far enough
    // apart not to touch each other's readings.
    PointLight2D& Point(Vec2 at, float radius, Color color = Color::White()) {
        GameObject& o = w.world.Make("Lamp");
        o.transform().SetPosition(at);
        auto& p = o.AddComponent<PointLight2D>();
        p.radius = radius;
        p.color = color;
        return p;
    }
    // Runs one frame before reading, so a light changed just before the call is already in the
    // result. Each call therefore also moves the world on by a frame.
    Rgb At(Vec2 world) {
        w.Step();
        return w.Rgb(cam.WorldToScreenPoint(world));
    }
};

void ExpectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " channel " << i;
}

TEST(Lighting, TheGlobalLightSetsTheLevelAndGoingOffDarkensTheScene) {
    LitWorld l;
    l.Point({3, 0}, 2);  // a point light alone changes nothing
    ExpectNear(l.At({0, 0}), {255, 255, 255}, 0, "no global light");
    GlobalLight2D& g = l.Global(0.5f);
    g.color = {1, 0.5f, 1, 1};
    // 0.5 * 255 gives 128 for red and blue, and the tint halves green again to 64. The point is 6
    // units from the lamp of radius 2, so the lamp adds nothing here.
    ExpectNear(l.At({-3, 0}), {128, 64, 128}, 2, "half light, tinted");
    g.TurnOff();
    ExpectNear(l.At({-3, 0}), {0, 0, 0}, 0, "off");
    // Turned on again first, so that the darkness below can only come from the inactive object.
    g.TurnOn();
    g.gameObject().SetActive(false);  // a switched-off object is darkness, not daylight
    ExpectNear(l.At({-3, 0}), {0, 0, 0}, 0, "inactive");
}

TEST(Lighting, PointLightsFadeToTheirRadiusAddUpAndSwitch) {
    LitWorld l;
    // An ambient level of 0.1 is 25.5 of 255, which is the 26 expected wherever no lamp reaches.
    l.Global(0.1f);
    PointLight2D& lamp = l.Point({0, 0}, 2);
    PointLight2D& red = l.Point({3, 0}, 1, {1, 0, 0, 1});
    red.intensity = 2;  // brighter than white stays white
    const Rgb centre = l.At({0, 0});
    // Lamp and ambient add up to 1.1 and are cut off at white; the margin of 10 allows for the
    // pixel not lying exactly on the centre.
    EXPECT_GE(centre[0], 245);
    const Rgb half = l.At({1, 0});  // (1 - 0.25)^2 of the lamp + the ambient 0.1
    // The lamp gives 0.5625 at half its radius; with 0.1 that is 0.6625 * 255 = 169. The red light
    // is 2 units away and reaches only 1.
    ExpectNear(half, {169, 169, 169}, 12, "halfway");  // a pixel off is 10 levels here
    ExpectNear(l.At({0, 2.5f}), {26, 26, 26}, 2, "beyond the radius");
    // Red is cut off at 255, while green and blue keep the ambient 26: intensity 2 does not spill
    // into the other channels.
    ExpectNear(l.At({3, 0}), {255, 26, 26}, 4, "a red light");
    lamp.TurnOff();
    ExpectNear(l.At({0, 0}), {26, 26, 26}, 2, "switched off");
    lamp.Toggle();
    EXPECT_GE(l.At({0, 0})[0], 245);
    // The lamp is on again after Toggle, so this shows that disabling the component darkens it as
    // well.
    lamp.SetEnabled(false);
    ExpectNear(l.At({0, 0}), {26, 26, 26}, 2, "disabled");
}

TEST(Lighting, ScenesSetLightsByName) {
    LitWorld l;
    PointLight2D& lamp = l.Point({0, 0}, 1);
    // Goes through the same field names a scene uses. A colour without alpha comes out opaque, and
    // "on" is seen through Shines.
    SceneFile::ApplyFields(
        lamp, {{"radius", 4}, {"intensity", 0.5}, {"color", "#ff0000"}, {"on", false}}, "test");
    EXPECT_EQ(lamp.radius, 4);
    EXPECT_EQ(lamp.intensity, 0.5f);
    EXPECT_EQ(lamp.color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(lamp.Shines());
    GlobalLight2D& g = l.Global(1);
    SceneFile::ApplyFields(g, {{"intensity", 0.25}, {"on", false}}, "test");
    EXPECT_FALSE(g.Shines());
    EXPECT_EQ(g.intensity, 0.25f);
}

TEST(Lighting, TheDemoRoomsLightsGoOutAndComeBackWhileTheCarriedLightFollows) {
    TestWorld w;
    w.engine.LoadSceneNow("Demo");
    GameObject* lights = w.engine.ActiveScene().FindPath("Lights");
    ASSERT_NE(lights, nullptr);
    auto* room = lights->Find("Room Light")->GetComponent<GlobalLight2D>();
    auto* carried = lights->Find("Carried Light")->GetComponent<PointLight2D>();
    auto* emergency = lights->Find("Emergency Lamp")->GetComponent<PointLight2D>();
    w.Step();
    EXPECT_TRUE(room->Shines());
    EXPECT_FALSE(emergency->Shines());
    // The readings are timed against the demo's own cycle: at about 6.5 s the room light is out
    // and the emergency lamp is on, and 2.5 s later they have changed back.
    w.StepSeconds(6.5);  // out after 5 s and a flicker
    EXPECT_FALSE(room->Shines());
    EXPECT_TRUE(emergency->Shines());
    // Reads light levels directly as numbers, so no camera or drawn frame is needed. It has to be
    // gathered while the room light is out.
    const LightField dark = GatherLights(w.engine);
    const Vec2 spinner = w.engine.ActiveScene().FindPath("Spinner")->transform().Position();
    EXPECT_EQ(carried->transform().Position(), spinner);
    EXPECT_LT(dark.At(spinner + Vec2{6, 0}).r, 0.3f);  // the room is dark away from the lights
    EXPECT_GT(dark.At(spinner).r, 0.9f);
    w.StepSeconds(2.5);
    EXPECT_TRUE(room->Shines());
    EXPECT_FALSE(emergency->Shines());
}

}  // namespace
}  // namespace vb::test
