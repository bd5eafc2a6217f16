/*
 * Checks that a flash tints a sprite's colour for a set time and then hands the colour back. Each
 * test puts a renderer and a flash on one object and steps the world once before flashing. The
 * flash writes straight into the renderer's colour, which other code may write too, so the tests
 * follow which colour counts as the sprite's own.
 */
#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "platform/render/SpriteFlash.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb::test {
namespace {

constexpr Color kRed{1.0f, 0.25f, 0.25f, 1.0f};

bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f &&
           std::fabs(a.b - b.b) < 1e-4f && std::fabs(a.a - b.a) < 1e-4f;
}

TEST(SpriteFlash, TintsTheSpritesColourAtOnceAndFadesBackToIt) {
    TestWorld w;
    GameObject& o = w.Make("Target");
    SpriteRenderer& sprite = o.AddComponent<SpriteRenderer>();
    sprite.sprite = "cop";
    sprite.color = {0.5f, 0.8f, 1.0f, 1.0f};
    const Color own = sprite.color;
    SpriteFlash& flash = o.AddComponent<SpriteFlash>();
    w.Step();

    flash.Flash(kRed, 0.2f);
    EXPECT_TRUE(Near(sprite.color, Tint(own, kRed))) << "full at once";
    EXPECT_EQ(sprite.sprite, "cop") << "only the colour changes";
    w.StepSeconds(0.1);
    EXPECT_GT(sprite.color.g, Tint(own, kRed).g);
    EXPECT_LT(sprite.color.g, own.g) << "half way back";
    // 0.1 + 0.12 = 0.22 s is past the 0.2 s flash, with a little room for the step length.
    w.StepSeconds(0.12);
    EXPECT_FALSE(flash.Flashing());
    // Compared exactly, unlike the tinted values: the kept colour itself must come back, not one
    // that is merely close.
    EXPECT_EQ(sprite.color, own) << "its own colour again";
}

TEST(SpriteFlash, AColourSetDuringAFlashIsWhatItGoesBackTo) {
    TestWorld w;
    GameObject& o = w.Make("Target");
    SpriteRenderer& sprite = o.AddComponent<SpriteRenderer>();
    SpriteFlash& flash = o.AddComponent<SpriteFlash>();
    w.Step();
    flash.Flash(kRed, 0.3f);
    w.Step();
    // An animator's new state gives the sprite a colour of its own.
    const Color dead{0.4f, 0.4f, 0.4f, 1.0f};
    sprite.color = dead;
    w.Step();
    EXPECT_LT(sprite.color.g, dead.g) << "the flash lies over the new colour";
    // A second hit over the first keeps the colour from before both.
    flash.Flash(kRed, 0.2f);
    EXPECT_TRUE(Near(sprite.color, Tint(dead, kRed)));
    w.StepSeconds(0.25);
    EXPECT_EQ(sprite.color, dead);

    // Switched off mid-flash, the sprite keeps its own colour.
    flash.Flash(kRed, 0.2f);
    o.SetActive(false);
    // No step runs after SetActive, so the colour must be restored within that call.
    EXPECT_EQ(sprite.color, dead);
}

}  // namespace
}  // namespace vb::test
