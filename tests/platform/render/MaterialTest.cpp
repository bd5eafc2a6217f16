/*
 * Checks how sprite renderers share, copy and draw with materials. The fixture owns a drawable
 * world, and its helper puts a renderer on a new object and fills it from JSON through the scene
 * loader, so a material is found by name as in a scene. The first three tests look at the material
 * data and the loading; the last two add a camera, step the world and read back pixels. Expected
 * values such as -0.1 and 128/255 belong to the materials in the library that is current during
 * the test.
 */
#include <gtest/gtest.h>

#include "DrawWorld.hpp"
#include "Refusal.hpp"
#include "platform/SceneFile.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb::test {
namespace {

class Materials : public ::testing::Test {
  protected:
    SpriteRenderer& Renderer(const std::string& name, const Json& fields) {
        GameObject& o = w.world.Make(name);
        auto& r = o.AddComponent<SpriteRenderer>();
        SceneFile::ApplyFields(r, fields, name);
        return r;
    }
    DrawWorld w;
};

TEST_F(Materials, RenderersNamingAMaterialShareItUntilOneTakesItsOwnCopy) {
    SpriteRenderer& a = Renderer("A", {{"sprite", "white"}, {"material", "Wave"}});
    SpriteRenderer& b = Renderer("B", {{"sprite", "white"}, {"material", "Wave"}});
    ASSERT_TRUE(a.SharedMaterial());
    EXPECT_EQ(a.SharedMaterial(), b.SharedMaterial());
    EXPECT_FLOAT_EQ(a.SharedMaterial()->GetFloat("_WaveDistanceFromCenter"), -0.1f);

    const MaterialRef own = a.GetMaterial();
    EXPECT_EQ(a.GetMaterial(), own) << "made once";
    EXPECT_EQ(own->Name(), "Wave (Instance)");
    const int id = Shader::PropertyToID("_WaveDistanceFromCenter");
    own->SetFloat(id, 0.5f);
    EXPECT_FLOAT_EQ(own->GetFloat("_WaveDistanceFromCenter"), 0.5f);
    // The float was written to a's copy, so the material b still shares keeps -0.1.
    EXPECT_FLOAT_EQ(b.SharedMaterial()->GetFloat(id), -0.1f);
    // A float the material does not have reads as 0 and does not throw.
    EXPECT_FLOAT_EQ(own->GetFloat("_NoSuchFloat"), 0.0f);

    // Changing the shared one reaches every renderer still using it.
    b.SharedMaterial()->SetMainTextureOffset({0.5f, 0});
    EXPECT_EQ(MaterialLibrary::Current().Find("Wave")->MainTextureOffset(), Vec2(0.5f, 0));
    EXPECT_EQ(own->MainTextureOffset(), Vec2(0, 0));

    // Setting a material drops the copy.
    a.SetMaterial(MaterialLibrary::Current().Find("Dim"));
    EXPECT_EQ(a.SharedMaterial()->Name(), "Dim");
    // GetMaterial makes a fresh copy of Dim here, so the result is another object than the
    // library's although nothing on it has changed.
    EXPECT_NE(a.GetMaterial(), MaterialLibrary::Current().Find("Dim"));
}

TEST_F(Materials, TheFileGivesShaderColourFloatsAndOffset) {
    MaterialLibrary& lib = MaterialLibrary::Current();
    EXPECT_EQ(lib.Find("Scroll")->shader, "scroll");
    EXPECT_EQ(lib.Find("Scroll")->MainTextureOffset(), Vec2(0.25f, 0));
    EXPECT_NEAR(lib.Find("Dim")->color.r, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(lib.Find("Nothing"), nullptr);
    // A renderer without a material gets its own plain one.
    SpriteRenderer& r = Renderer("Plain", {{"sprite", "white"}});
    // Asking for the shared material does not make one; GetMaterial on the next line does.
    EXPECT_EQ(r.SharedMaterial(), nullptr);
    EXPECT_EQ(r.GetMaterial()->shader, "sprite");
}

TEST_F(Materials, AnUnknownMaterialInASceneNamesTheField) {
    ExpectRefused<SceneError>([&] { Renderer("Bad", {{"material", "Nothing"}}); },
                              {"\"material\": no material named \"Nothing\""}, "Nothing");
}

TEST_F(Materials, TheMaterialTintsWhatIsDrawn) {
    w.MakeCamera();
    GameObject& o = w.world.Make("Dimmed");
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = "white";
    w.Step();
    EXPECT_EQ(w.Rgb(160, 90), (std::array<int, 3>{255, 255, 255}));
    r.SetMaterial(MaterialLibrary::Current().Find("Dim"));
    w.Step();
    // White times Dim's 128/255 gives 128 in each channel.
    EXPECT_EQ(w.Rgb(160, 90), (std::array<int, 3>{128, 128, 128}));
}

TEST_F(Materials, TheShockWaveRingGrowsWithItsFloat) {
    w.MakeCamera();
    GameObject& o = w.world.Make("Wave");
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = "white";  // reach: half the square's diagonal, 0.71 units
    o.transform().SetLocalScale({8, 8});
    r.SetMaterial(MaterialLibrary::Current().Find("Wave"));
    const auto brightness = [&](int x) {
        const auto c = w.Rgb(x, 90);
        return c[0] + c[1] + c[2];
    };
    w.Step();
    // At rest (-0.1) nothing shows, not even the sprite.
    for (int x : {160, 180, 200}) EXPECT_EQ(brightness(x), 0) << x;
    // Half way the ring runs 0.35 * 8 units = 51 pixels from the middle.
    r.GetMaterial()->SetFloat("_WaveDistanceFromCenter", 0.5f);
    w.Step();
    // The ring lies at 0.5 * 0.71 * 8 = 2.8 units, which at about 18 pixels a unit is near x =
    // 211. The middle and x = 185 must stay dark because the ring is hollow.
    EXPECT_GT(brightness(160 + 51), 0);
    EXPECT_EQ(brightness(160), 0);
    EXPECT_EQ(brightness(160 + 25), 0);
}

}  // namespace
}  // namespace vb::test
