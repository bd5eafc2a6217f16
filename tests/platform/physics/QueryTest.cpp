// Ray casts and overlap tests.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/Layers.hpp"
#include "platform/physics/CapsuleCollider2D.hpp"
#include "platform/physics/PhysicsKit.hpp"
#include "platform/physics/PolygonCollider2D.hpp"

namespace vb::test {
namespace {

// Along the x axis: a trigger circle at 1.5 (radius 0.5), a wall box from
// x 3 to 4, the player's box from 5.5 to 6.5. All static.
struct Range {
    // The world must come before the kit and the kit before the objects, since members are built
    // in this order. No test here steps the world, so each query has to bring physics up to date
    // by itself.
    TestWorld w;
    Kit k{w};
    // Made before the sensor although it lies behind it on the axis. Creation order is thus Wall,
    // Sensor, Player and ray order Sensor, Wall, Player, so a test can tell which one a query
    // follows.
    GameObject& wall = k.Object("Wall", {3.5f, 0}, "Wall");
    BoxCollider2D& wallBox = k.Box(wall, {1, 2});
    GameObject& sensor = k.Object("Sensor", {1.5f, 0});
    CircleCollider2D& sensorArea = k.Circle(sensor, 0.5f, true);
    GameObject& player = k.Object("Player", {6, 0}, "Player");
    BoxCollider2D& playerBox = k.Box(player);
};

std::string NameOf(const RaycastHit2D& hit) {
    // A miss has to be caught before the collider is read. The word "nothing" is also what the
    // tables expect for a miss.
    return hit ? hit.collider->gameObject().Name() : "nothing";
}

TEST(PhysicsQueries, RaycastFindsTheClosestHitWithItsPointNormalAndDistance) {
    Range r;
    struct Case {
        const char* what;
        Vec2 origin;
        float distance;
        std::uint32_t mask;
        bool hitTriggers;
        bool startInColliders;
        const char* expected;
        float expectedDistance;
    };
    const std::uint32_t all = Physics2D::kAllLayers;
    const std::uint32_t wallOnly = Layers::GetMask({"Wall"});
    const std::uint32_t playerOnly = Layers::GetMask({"Player"});
    // The distances follow from the near edges: the sensor at 1.5 - 0.5 = 1, the wall at 3 and the
    // player at 5.5. A length of 2.5 ends short of the wall, and from 1.5 the wall is 1.5 away.
    const Case cases[] = {
        {"triggers are hit", {0, 0}, Physics2D::kInfinity, all, true, true, "Sensor", 1.0f},
        {"unless switched off", {0, 0}, Physics2D::kInfinity, all, false, true, "Wall", 3.0f},
        {"the mask picks the layers", {0, 0}, Physics2D::kInfinity, playerOnly, true, true, "Player", 5.5f},
        {"the ray ends at its distance", {0, 0}, 2.5f, wallOnly, true, true, "nothing", 0},
        {"a distance that reaches", {0, 0}, 3.5f, wallOnly, true, true, "Wall", 3.0f},
        {"starting inside reports it", {1.5f, 0}, Physics2D::kInfinity, all, true, true, "Sensor", 0},
        {"or skips it when switched off", {1.5f, 0}, Physics2D::kInfinity, all, true, false, "Wall", 1.5f},
        {"far away is exact", {-500, 0}, Physics2D::kInfinity, wallOnly, true, true, "Wall", 503.0f},
    };
    for (const Case& c : cases) {
        // Both switches are shared by all queries, so each case sets both and takes nothing over
        // from the one before.
        Physics2D::SetQueriesHitTriggers(c.hitTriggers);
        Physics2D::SetQueriesStartInColliders(c.startInColliders);
        const RaycastHit2D hit = Physics2D::Raycast(c.origin, {1, 0}, c.distance, c.mask);
        EXPECT_EQ(NameOf(hit), c.expected) << c.what;
        // A case that expects nothing has no distance to compare; its 0 in the table is only a
        // filler.
        if (hit) {
            EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f) << c.what;
        }
    }
}

TEST(PhysicsQueries, AHitCarriesThePointAndTheSurfaceNormal) {
    Range r;
    Physics2D::SetQueriesHitTriggers(false);
    const RaycastHit2D hit = Physics2D::Raycast({3.5f, 5}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-4f);
    // The wall is 2 high and centred on y 0, so its top is at 1, and the ray from y 5 travels 4.
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_EQ(hit.transform(), &r.wall.transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // A diagonal ray, an unnormalised direction and a finite length.
    const RaycastHit2D slanted = Physics2D::Raycast({2, 1.5f}, {2, -2}, 10.0f);
    ASSERT_TRUE(slanted);
    // From (2, 1.5) the ray falls one unit for each unit to the right and meets x 3 at y 0.5,
    // about 1.414 away. The length of 10 counts in world units, not in multiples of the direction,
    // so the fraction is about 0.141.
    EXPECT_NEAR(slanted.point.x, 3.0f, 1e-4f);
    EXPECT_NEAR(slanted.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(slanted.fraction, slanted.distance / 10.0f, 1e-6f);
}

TEST(PhysicsQueries, RaycastAllListsEveryColliderNearestFirst) {
    Range r;
    std::vector<std::string> names;
    for (const RaycastHit2D& hit : Physics2D::RaycastAll({0, 0}, {1, 0})) names.push_back(NameOf(hit));
    EXPECT_EQ(names, (std::vector<std::string>{"Sensor", "Wall", "Player"}));
}

TEST(PhysicsQueries, OverlapsComeInTheOrderTheCollidersWereMade) {
    Range r;
    auto names = [](const std::vector<Collider2D*>& list) {
        std::vector<std::string> out;
        for (const Collider2D* c : list) out.push_back(c->gameObject().Name());
        return out;
    };
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({3, 0}, 10)),
              (std::vector<std::string>{"Wall", "Sensor", "Player"}));
    // With several matches the single form gives the collider made first, not the nearest.
    EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 10), &r.wallBox);
    EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 10, Layers::GetMask({"Player"})), &r.playerBox);
    // The gap between wall and player runs from 4 to 5.5. Around x 5, radius 0.4 ends at 5.4 and
    // touches neither; 0.6 reaches 5.6 and finds the player.
    EXPECT_EQ(Physics2D::OverlapCircle({5, 0}, 0.4f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({5, 0}, 0.6f), &r.playerBox);
    EXPECT_EQ(Physics2D::OverlapPoint({6.4f, 0.4f}), &r.playerBox);
    EXPECT_EQ(Physics2D::OverlapPoint({6.6f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.4f}), &r.sensorArea);
    // The box spans x 1.9 to 3.1 and touches both the sensor, which ends at 2, and the wall, which
    // was made first and so wins. Turned by 90 degrees it spans only 2.4 to 2.6 and falls between
    // them.
    EXPECT_EQ(Physics2D::OverlapBox({2.5f, 0}, {1.2f, 0.2f}, 0), &r.wallBox);
    EXPECT_EQ(Physics2D::OverlapBox({2.5f, 0}, {1.2f, 0.2f}, 90), nullptr);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.4f}), nullptr);
}

TEST(PhysicsQueries, QueriesSeeTheSceneAsCodeLeftIt) {
    Range r;
    // Moved by code, with no physics step since.
    r.wall.transform().SetPosition({10, 10});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 10}), &r.wallBox);
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 0}), nullptr);
    // Made this frame.
    GameObject& fresh = r.k.Object("Fresh", {-3, 0});
    Collider2D& freshBox = r.k.Box(fresh);
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 0}), &freshBox);
    // Gone from the world: disabled, or on an inactive object.
    freshBox.SetEnabled(false);
    r.player.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), nullptr);
    // Without the sync, queries see the last step's world.
    Physics2D::SetAutoSyncTransforms(false);
    r.wall.transform().SetPosition({20, 20});
    // The wall is still where the earlier query put it, until SyncTransforms hands over the new
    // place.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 10}), &r.wallBox);
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({20, 20}), &r.wallBox);
}

// Queries in a row push the scene to the physics world only when something changed since the
// last one; each way of changing it is seen by the very next query.
TEST(PhysicsQueries, EachChangeByCodeIsSeenByTheNextQuery) {
    Range r;
    GameObject& holder = r.k.Object("Holder", {0, 5});
    GameObject& held = r.k.Object("Held", {0, 5});
    // Keeps the world position, so the local place becomes (0, 0) and the box then follows the
    // holder exactly.
    held.SetParent(&holder);
    BoxCollider2D& heldBox = r.k.Box(held);
    const std::uint32_t wallOnly = 1u << Layers::NameToLayer("Wall");
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 nowAt;
        std::uint32_t mask;
    };
    // The cases build on each other and must stay in this order. The local place (2, 0) under a
    // holder at (0, 8) gives (2, 8), and the quarter turn makes it (0, 10). Scaled by 6 the box
    // reaches 3 units each way, so (2, 10) is inside only after the change. Under the sensor it is
    // centred on (3.5, 0), which still covers (1.5, 2), a point the real wall does not reach.
    const std::vector<Case> cases = {
        {"the parent moved", [&] { holder.transform().SetPosition({0, 8}); }, {0, 8},
         Physics2D::DefaultRaycastLayers()},
        {"its own place", [&] { held.transform().SetLocalPosition({2, 0}); }, {2, 8},
         Physics2D::DefaultRaycastLayers()},
        {"the parent turned", [&] { holder.transform().SetLocalRotation(90); }, {0, 10},
         Physics2D::DefaultRaycastLayers()},
        {"scaled up", [&] { held.transform().SetLocalScale({6, 6}); }, {2, 10},
         Physics2D::DefaultRaycastLayers()},
        {"another layer", [&] { held.SetLayer(Layers::NameToLayer("Wall")); }, {0, 10}, wallOnly},
        {"another parent, keeping its local place",
         [&] { held.SetParent(&r.sensor, false); }, {1.5f, 2}, wallOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Any earlier change is used up by this query, so the next one can succeed only by
        // noticing the new change itself.
        ASSERT_EQ(Physics2D::OverlapPoint({-20, -20}), nullptr);  // a query with nothing new
        c.change();
        EXPECT_EQ(Physics2D::OverlapPoint(c.nowAt, c.mask), &heldBox);
    }
}

TEST(PhysicsQueries, ShapesFollowTheirFormAndTheObjectsScale) {
    TestWorld w;
    Kit k{w};
    // An L: the notch at the top right is empty.
    GameObject& ell = k.Object("L", {0, 0});
    ell.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    GameObject& capsule = k.Object("Capsule", {10, 0});
    capsule.AddComponent<CapsuleCollider2D>().SetSize({1, 3});
    GameObject& wide = k.Object("Wide", {20, 0});
    wide.transform().SetLocalScale({2, 1});
    k.Box(wide);
    GameObject& tall = k.Object("Tall", {30, 0});
    tall.transform().SetLocalScale({1, 3});
    k.Circle(tall, 0.5f);
    GameObject& shifted = k.Object("Shifted", {40, 0});
    k.Box(shifted).SetOffset({0, 2});

    // Points lie just inside and just outside each edge. The capsule's cap is centred on (10, 1)
    // with radius 0.5, and (10.45, 1.45) is about 0.64 from there: within the bounding box but
    // outside the shape. The circle takes the larger scale factor, so its radius is 0.5 * 3 = 1.5
    // sideways too.
    const struct {
        Vec2 point;
        const char* expected;
    } cases[] = {
        {{0.5f, 1.5f}, "L"},      {{1.5f, 0.5f}, "L"},         {{1.5f, 1.5f}, "nothing"},
        {{10, 1.4f}, "Capsule"},  {{10.45f, 0}, "Capsule"},    {{10.45f, 1.45f}, "nothing"},
        {{20.9f, 0}, "Wide"},     {{21.1f, 0}, "nothing"},     {{30, 1.4f}, "Tall"},
        {{31.4f, 0}, "Tall"},     {{40, 2.4f}, "Shifted"},     {{40, 0}, "nothing"},
    };
    for (const auto& c : cases) {
        const Collider2D* hit = Physics2D::OverlapPoint(c.point);
        EXPECT_EQ(hit ? hit->gameObject().Name() : "nothing", c.expected)
            << "at " << c.point.x << ", " << c.point.y;
    }
    // Scaling at run time reshapes.
    wide.transform().SetLocalScale({4, 1});
    // At scale 4 the half width is 2, so the box now ends at x 22; before, it ended at 21.
    EXPECT_NE(Physics2D::OverlapPoint({21.9f, 0}), nullptr);
}

TEST(PhysicsQueries, TriangulationCoversAConcavePolygonOnce) {
    const std::vector<Vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<Vec2> tris = TriangulatePolygon(ell);
    ASSERT_EQ(tris.size() % 3, 0u);
    float area = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        const Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        // The cross product of two edges is twice the signed area, and positive when the corners
        // run counter-clockwise.
        const float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(twice, 0) << "triangle " << i / 3 << " is not counter-clockwise";
        area += twice / 2;
    }
    // A 2 by 2 square less the 1 by 1 notch is 3. A triangle across the notch or one laid over
    // another would raise the sum.
    EXPECT_NEAR(area, 3.0f, 1e-5f);
    // Clockwise, with a straight corner on the bottom edge: the same area.
    const std::vector<Vec2> backwards = {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};
    float again = 0;
    const std::vector<Vec2> more = TriangulatePolygon(backwards);
    for (std::size_t i = 0; i + 2 < more.size(); i += 3) {
        const Vec2 a = more[i], b = more[i + 1], c = more[i + 2];
        // The signed areas are summed as they are, so triangles left clockwise like the input
        // would give -3 and fail.
        again += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    EXPECT_NEAR(again, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace vb::test
