// The shared vector and angle helpers.
#include <gtest/gtest.h>

#include "platform/Math.hpp"

namespace vb {
namespace {

// A step longer than the way left returns the target: (0,0) to (1,1) is about 1.41 long, so a step
// of 5 ends on (1,1).
TEST(Math, MoveTowardsStepsStraightAtTheTargetAndLandsOnIt) {
    struct Case {
        Vec2 from, to;
        float step;
        Vec2 expected;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {10, 0}, 3, {3, 0}},  {{1, 1}, {4, 5}, 2.5f, {2.5f, 3}},  // half of a 3-4-5 way
        {{0, 0}, {1, 1}, 5, {1, 1}},                                       // no overshoot
        {{2, 2}, {2, 2}, 1, {2, 2}},                                       // already there
        {{0, 0}, {4, 0}, -1, {-1, 0}},  // a negative step backs away
    };
    for (const Case& c : cases) {
        const Vec2 got = Vec2::MoveTowards(c.from, c.to, c.step);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.step;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.step;
    }
}

// Only direction counts, not length: from (1,0) to (0,-3) is 90 unsigned and -90 signed, since the
// turn is clockwise.
TEST(Math, AnglesBetweenVectorsAreUnsignedOrCounterClockwise) {
    struct Case {
        Vec2 from, to;
        float angle, signedAngle;
    };
    const std::vector<Case> cases = {
        {{1, 0}, {0, 1}, 90, 90},    {{1, 0}, {0, -3}, 90, -90},
        {{1, 0}, {-2, 0}, 180, 180}, {{1, 1}, {2, 2}, 0, 0},
        {{1, 0}, {1, 1}, 45, 45},    {{0, 0}, {1, 0}, 0, 0},  // no direction to measure from
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vec2::Angle(c.from, c.to), c.angle, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(Vec2::SignedAngle(c.from, c.to), c.signedAngle, 1e-3f)
            << c.to.x << "," << c.to.y;
    }
}

TEST(Math, AnglesInterpolateAndTurnTheShortWayRound) {
    // From 350 to 10 the short way is +20, so halfway is 350 + 10 = 360: the result is not wrapped
    // back to 0. The other way, a quarter of -20 takes 10 to 5.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2), 90, 1e-4f);  // t is clamped
    EXPECT_NEAR(Mathf::LerpAngle(-170, 170, 0.5f), -180, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5, 1e-4f);
    // The way left is 10 and the step 30, so the target itself comes back, 5 and not 365.
    EXPECT_EQ(Mathf::MoveTowardsAngle(355, 5, 30), 5);
    EXPECT_NEAR(kRad2Deg * kDeg2Rad, 1.0f, 1e-6f);
    EXPECT_NEAR(kPi * kRad2Deg, 180.0f, 1e-4f);
    // Whole degrees come back whole from radians.
    for (int d = -180; d <= 180; ++d) {
        const Vec2 v = Vec2{1, 0}.Rotated(static_cast<float>(d));
        // DeltaAngle compares around the circle, because atan2 may give 180 where d is -180 and
        // both mean the same direction.
        EXPECT_NEAR(Mathf::DeltaAngle(std::atan2(v.y, v.x) * kRad2Deg, d), 0.0f, 2e-5f) << d;
    }
}

}  // namespace
}  // namespace vb
