/*
 * Checks fight effects by comparing pictures of the running game: the muzzle flash, the dash trail
 * and the fade after a death. The flash and trail tests take a whole picture before and after the
 * action and measure which share of the pixels along a line in the world has changed. The fade
 * test follows the brightness of the centre pixel alone. A picture shows the last frame drawn, so
 * the world has to be stepped between an action and the look at it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "ShootingRange.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/WeaponHolder.hpp"

namespace vb::test {
namespace {

// What a player sees in a fight, read off the drawn picture of the shooting
// range (a still camera at the origin, 72 pixels a unit).
class FightFeedback : public ::testing::Test {
  protected:
    explicit FightFeedback(int skin = 0) : range(skin) {
        range.w.backend.EnableDrawing();
        range.Begin();
    }

    using Picture = std::vector<std::array<std::uint8_t, 4>>;
    // Pixels are stored row by row, so (x, y) is at y * kWidth + x, the index Difference uses. A
    // picture holds 921,600 of them.
    Picture Take() const {
        Picture p;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) p.push_back(range.w.backend.PixelAt(x, y));
        return p;
    }
    // Sums the differences of red, green and blue, from 0 to 765, and leaves alpha out. A point
    // off the screen counts as unchanged, which lowers the share measured along a line that leaves
    // the picture.
    static int Difference(const Picture& a, const Picture& b, Vec2 screen) {
        const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
        const auto& p = a[static_cast<std::size_t>(y * kWidth + x)];
        const auto& q = b[static_cast<std::size_t>(y * kWidth + x)];
        return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
    }
    static Vec2 Screen(Vec2 world) { return Camera::Main()->WorldToScreenPoint(world); }
    // Of the pixels within `radius` of the points from `a` to `b`, the share
    // that changed clearly between the pictures.
    static float ChangedAlong(const Picture& before, const Picture& after, Vec2 a, Vec2 b,
                              float radius) {
        int changed = 0, all = 0;
        const Vec2 sa = Screen(a), sb = Screen(b);
        // Turns the radius from world units into pixels by projecting a shifted point: 0.1 becomes
        // 7.2 at 72 pixels a unit.
        const float r = (Screen(a + Vec2{radius, 0}) - sa).Length();
        // About one disc per pixel of the way, and at least one step, so that equal end points do
        // not divide by zero. For 0.2 units, or 14.4 pixels, that is 14 steps and 15 discs.
        // Neighbouring discs overlap, so a pixel can count several times and the result is a
        // weighted share.
        const int steps = std::max(1, static_cast<int>((sb - sa).Length()));
        for (int i = 0; i <= steps; ++i) {
            const Vec2 c = sa + (sb - sa) * (static_cast<float>(i) / static_cast<float>(steps));
            for (float dy = -r; dy <= r; dy += 1.0f)
                for (float dx = -r; dx <= r; dx += 1.0f) {
                    if (dx * dx + dy * dy > r * r) continue;
                    ++all;
                    if (Difference(before, after, c + Vec2{dx, dy}) > 90) ++changed;
                }
        }
        // The count can be zero: with a radius of half a pixel, the four points tried all lie
        // outside the circle.
        return all ? static_cast<float>(changed) / static_cast<float>(all) : 0.0f;
    }

    static constexpr int kWidth = 1280, kHeight = 720;
    ShootingRange range;
};

TEST_F(FightFeedback, EveryShotFlashesAtTheMuzzleForAMoment) {
    // Rounds are drawn in their own colours: keep them out of the picture.
    for (const Ref<GameObject>& round : range.Weapon().pooledBullets)
        round->GetComponent<SpriteRenderer>()->sprite.clear();
    const WeaponHolder& holder = *FindObjectOfType<WeaponHolder>();
    for (const float degrees : {0.0f, 180.0f, -60.0f}) {
        SCOPED_TRACE(degrees);
        const Vec2 aim = Vec2{1, 0}.Rotated(degrees);
        range.AimAt(holder.gun->transform().Position() + aim * 4.0f);
        // Gives the gun time to turn and the flash of the previous round time to fade, so that the
        // still picture has neither in it.
        range.w.StepSeconds(0.5);
        const Picture still = Take();
        // Read after the wait, since the barrel moves as the gun turns.
        const Vec2 muzzle = holder.gunBarrel->transform().Position();

        range.HoldFire(true);
        range.w.Step();
        range.HoldFire(false);
        const Picture shot = Take();
        EXPECT_GT(ChangedAlong(still, shot, muzzle, muzzle + aim * 0.2f, 0.06f), 0.5f)
            << "a flash just past the muzzle";

        range.w.StepSeconds(0.2);
        EXPECT_LT(ChangedAlong(still, Take(), muzzle, muzzle + aim * 0.2f, 0.06f), 0.02f)
            << "gone a moment later";
    }
    EXPECT_EQ(range.w.engine.ErrorCount(), 0);
}

TEST_F(FightFeedback, ADashLeavesATrailAlongItsWholePath) {
    PlayerController& player = range.Player();
    for (const Vec2 dir : {Vec2{1, 0}, Vec2{0, -1}, Vec2{-1, 0}}) {
        SCOPED_TRACE(dir.x * 10 + dir.y);
        // Starts 2.5 units short of (0, 1), so the dash runs through the middle of the view: to
        // the right it begins at (-2.5, 1).
        player.transform().SetPosition(Vec2{0, 1} - dir * 2.5f);
        range.w.StepSeconds(1.2);  // the last dash cooled down, its trail faded
        const Picture before = Take();
        const Vec2 from = player.transform().Position();

        // The direction key goes down a frame ahead of the dash button, so the player is already
        // heading that way when the dash begins.
        range.w.input().SetKey(dir.x > 0 ? Key::D : dir.x < 0 ? Key::A : Key::S, true);
        range.w.Step();
        range.w.Press(Key::Mouse1);
        range.w.Step();
        range.w.Release(Key::Mouse1);
        while (player.isDashing) range.w.Step();
        range.w.input().SetKey(dir.x > 0 ? Key::D : dir.x < 0 ? Key::A : Key::S, false);
        const Vec2 to = player.transform().Position();
        // Stops here if there was no real dash, since the stretch measured below is 1.1 units
        // shorter than the way covered. The body has to stay out of it: it stands at the start in
        // the first picture and at the end in the second.
        ASSERT_GT(Vec2::Dot(to - from, dir), 2.0f) << "it dashed";

        // Clear of the body at both ends, the way it came is marked.
        const Picture after = Take();
        EXPECT_GT(ChangedAlong(before, after, from + dir * 0.5f, to - dir * 0.6f, 0.1f), 0.6f);
    }
    EXPECT_EQ(range.w.engine.ErrorCount(), 0);
}

TEST_F(FightFeedback, DeathFadesToBlackBeforeTheRestart) {
    range.Player().SetPlayerLife(0);
    range.w.Step();
    const float died = range.Now();
    const auto centre = [&] {
        const auto p = range.w.backend.PixelAt(kWidth / 2, kHeight / 2);
        return p[0] + p[1] + p[2];
    };
    const int lit = centre();
    // The limits below are shares of this brightness, so the centre must be clearly lit to begin
    // with; the sum can reach 765.
    ASSERT_GT(lit, 300);
    while (range.Now() < died + 0.5f) range.w.Step();
    EXPECT_GT(centre(), lit * 0.8) << "not yet";
    while (range.Now() < died + 1.1f) range.w.Step();
    EXPECT_LT(centre(), lit * 0.7) << "on its way";
    while (range.Now() < died + 1.37f) range.w.Step();
    // An absolute limit this time: nearly black, however bright the level was.
    EXPECT_LT(centre(), 60) << "dark by the restart";
    range.w.StepSeconds(0.2);
    EXPECT_GT(centre(), lit * 0.8) << "the level again, the player back";
    // The player is asked for again because the restart replaces the one that died.
    EXPECT_EQ(range.Player().PlayerLife(), 6);
    EXPECT_EQ(range.w.engine.ErrorCount(), 0);
}

}  // namespace
}  // namespace vb::test
