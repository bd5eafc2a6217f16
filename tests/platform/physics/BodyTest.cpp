// Bodies, stepping, tile walls and what scene files may set.
#include <gtest/gtest.h>

#include <set>

#include "Refusal.hpp"
#include "platform/SceneFile.hpp"
#include "platform/physics/PhysicsKit.hpp"
#include "platform/physics/TileWallCollider2D.hpp"

namespace vb::test {
namespace {

// Drives the physics layer through small worlds and checks where bodies end up, what the queries
// find and what scene fields set. In most tests a Kit adds bodies and colliders to a fresh
// TestWorld, Step or StepSeconds runs the engine, and the results are read back from the transform
// and the Rigidbody2D. Velocities and forces act only while steps run, so the order of setup,
// stepping and checking matters. The wall merging test calls MergeWallCells on a map without a
// world, and the scene test loads its objects from the test data.
TEST(PhysicsStepping, StepsFollowTheScaledClock) {
    const struct {
        double timeScale;
        std::uint64_t steps;  // in one second of real time
    } cases[] = {{1.0, 50}, {0.5, 25}, {0.0, 0}};
    for (const auto& c : cases) {
        TestWorld w;
        Kit k{w};
        GameObject& o = k.Object("Box", {0, 0});
        k.Body(o).SetVelocity({1, 0});
        k.Box(o);
        Time::SetTimeScale(static_cast<float>(c.timeScale));
        w.StepSeconds(1.0);
        EXPECT_EQ(k.world().StepCount(), c.steps) << "time scale " << c.timeScale;
        EXPECT_NEAR(o.transform().Position().x, 0.02f * c.steps, 1e-4f);
    }
}

TEST(PhysicsStepping, APositionSetByCodeIsATeleportThatKeepsTheVelocity) {
    TestWorld w;
    Kit k{w};
    GameObject& o = k.Object("Box", {0, 0});
    Rigidbody2D& rb = k.Body(o);
    rb.SetVelocity({1, 0});
    k.Box(o);
    w.StepSeconds(0.5);
    // Written to the transform, not the body: the next step has to take the new place over into
    // the body instead of overwriting it.
    o.transform().SetPosition({10, 10});
    o.transform().SetRotation(30);
    w.StepSeconds(0.1);
    // Five steps of 0.02 at speed 1 add 0.1 to the 10 set above; the tolerance leaves room for one
    // step more or less.
    EXPECT_NEAR(o.transform().Position().x, 10.1f, 0.03f);
    EXPECT_NEAR(o.transform().Position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(o.transform().Rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb.Position().x, o.transform().Position().x, 1e-6f);
}

TEST(PhysicsBodies, TypesDecideWhatMovesWhat) {
    struct Outcome {
        RigidbodyType2D target;
        bool targetMoves;  // when a dynamic box runs into it
    };
    for (const Outcome c : {Outcome{RigidbodyType2D::Dynamic, true},
                            Outcome{RigidbodyType2D::Kinematic, false},
                            Outcome{RigidbodyType2D::Static, false}}) {
        TestWorld w;
        Kit k{w};
        GameObject& ram = k.Object("Ram", {0, 0});
        // The unit boxes stand 2 apart, so their faces are 1 apart. At speed 5 they meet after 0.2
        // seconds, which leaves most of the second for pushing.
        k.Body(ram).SetVelocity({5, 0});
        k.Box(ram);
        GameObject& target = k.Object("Target", {2, 0});
        Rigidbody2D& rb = k.Body(target, c.target);
        k.Box(target);
        w.StepSeconds(1.0);
        // The target starts at 2; the extra 0.1 keeps a slight shift at the contact from counting
        // as being moved.
        EXPECT_EQ(target.transform().Position().x > 2.1f, c.targetMoves) << static_cast<int>(c.target);
        EXPECT_EQ(rb.BodyType(), c.target);
    }
}

TEST(PhysicsBodies, KinematicMovesByVelocityAndStaticNotAtAll) {
    TestWorld w;
    Kit k{w};
    GameObject& glider = k.Object("Glider", {0, 0});
    Rigidbody2D& rb = k.Body(glider, RigidbodyType2D::Kinematic);
    rb.SetVelocity({2, 0});
    w.StepSeconds(1.0);
    EXPECT_NEAR(glider.transform().Position().x, 2.0f, 1e-3f);
    // A dropped box turns static: it stops and stays.
    rb.SetBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(rb.Velocity(), Vec2{});
    // A velocity given to a static body must not move it: at 5 for half a second it would
    // otherwise end at 4.5.
    rb.SetVelocity({5, 0});
    w.StepSeconds(0.5);
    EXPECT_NEAR(glider.transform().Position().x, 2.0f, 1e-3f);
    // Back to dynamic: it can be moved again.
    rb.SetBodyType(RigidbodyType2D::Dynamic);
    rb.SetVelocity({1, 0});
    w.StepSeconds(0.5);
    EXPECT_NEAR(glider.transform().Position().x, 2.5f, 0.03f);
}

TEST(PhysicsBodies, ConstraintsFreezeAxesAndRotation) {
    TestWorld w;
    Kit k{w};
    GameObject& spinner = k.Object("Spinner", {0, 0});
    Rigidbody2D& rb = k.Body(spinner);
    // Y stays free, so the checks below also show that freezing one axis leaves the other alone.
    rb.SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    rb.SetVelocity({3, 2});
    rb.SetAngularVelocity(90);
    k.Box(spinner);
    w.StepSeconds(1.0);
    EXPECT_NEAR(spinner.transform().Position().x, 0.0f, 1e-5f);
    EXPECT_GT(spinner.transform().Position().y, 1.5f);
    EXPECT_NEAR(spinner.transform().Rotation(), 0.0f, 1e-5f);
    rb.SetFreezeRotation(false);
    // Set anew after the unfreeze, so the turn measured does not depend on what became of the
    // first spin while rotation was frozen.
    rb.SetAngularVelocity(90);
    w.StepSeconds(1.0);
    EXPECT_GT(spinner.transform().Rotation(), 45.0f);
}

TEST(PhysicsBodies, ForcesAndImpulsesFollowTheMass) {
    TestWorld w;
    Kit k{w};
    GameObject& o = k.Object("Crate", {0, 0});
    Rigidbody2D& rb = k.Body(o);
    // The mass set here must win over the collider's size: the impulse of 4 gives 4 / 2 = 2, while
    // a mass of 4 taken from the 2 by 2 area would give 1.
    rb.SetMass(2);
    k.Box(o, {2, 2});
    rb.AddForce({4, 0}, ForceMode2D::Impulse);  // before it joins the world
    w.Step(2);
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-4f);
    rb.AddForce({0, 100});  // one step of force: dv = F dt / m
    w.Step(2);
    // The two frames may hold more than one step, but the force counts for one only: 100 * 0.02 /
    // 2 = 1, where two steps of it would give 2.
    EXPECT_NEAR(rb.Velocity().y, 100 * 0.02f / 2, 1e-3f);
    rb.MovePosition(o.transform().Position() + Vec2{0.5f, 0});
    // Read before any step runs, so this is the place the move starts from.
    const float x = o.transform().Position().x;
    w.Step(2);
    // The body still has its speed of 2, so a further step may add 0.04, which the tolerance
    // allows.
    EXPECT_NEAR(o.transform().Position().x, x + 0.5f, 0.05f);
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-3f);  // the move lasts one step
}

TEST(PhysicsBodies, ABodyComesBackAtRestAndItsCollidersGoWithIt) {
    TestWorld w;
    Kit k{w};
    GameObject& o = k.Object("Shot", {0, 0});
    Rigidbody2D& rb = k.Body(o);
    Collider2D& box = k.Box(o);
    rb.SetVelocity({5, 0});
    w.Step(5);
    EXPECT_TRUE(rb.IsSimulated());
    EXPECT_TRUE(box.IsSimulated());
    EXPECT_EQ(box.AttachedRigidbody(), &rb);
    o.SetActive(false);
    // No step runs in between: deactivating the object takes the body and its collider out of the
    // simulation at once.
    EXPECT_FALSE(rb.IsSimulated());
    EXPECT_FALSE(box.IsSimulated());
    o.SetActive(true);
    w.Step(3);
    // The earlier velocity of 5 is not restored when the object is activated again.
    EXPECT_EQ(rb.Velocity(), Vec2{});
    // Removing the body leaves the collider static where it stands.
    Destroy(rb);
    w.Step(3);
    EXPECT_TRUE(box.IsSimulated());
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(o.transform().Position()), &box);
}

TEST(TileWalls, WallCellsMergeIntoFewRectanglesThatCoverThemOnce) {
    TileMap map = MakeMap({
        "##########",
        "#........#",
        "#..XX....#",
        "#..XX..###",
        "##########",
    });
    // Same layer as "#" but another tag, so the pillar has to form a group of its own.
    map.legend['X'] = {TileKind::Role::Wall, "Pillar", "Wall"};
    const std::vector<TileWallGroup> groups = MergeWallCells(map);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].tag, "TileWall2");
    EXPECT_EQ(groups[1].tag, "Pillar");
    // Column, row, width, height: the four X cells become one 2 by 2 rectangle.
    EXPECT_EQ(groups[1].rects, std::vector<TileRect>{(TileRect{3, 2, 2, 2})});
    std::set<std::pair<int, int>> covered;
    int walls = 0;
    for (int row = 0; row < map.Height(); ++row)
        for (int col = 0; col < map.Width(); ++col) walls += map.At(col, row) == '#';
    for (const TileRect& r : groups[0].rects)
        for (int row = r.row; row < r.row + r.height; ++row)
            for (int col = r.col; col < r.col + r.width; ++col) {
                EXPECT_EQ(map.At(col, row), '#') << col << "," << row;
                // Insert reports false for a cell already present, which catches overlapping
                // rectangles. With the check for "#" above and the equal counts below, the 28 wall
                // cells are covered exactly once.
                EXPECT_TRUE(covered.insert({col, row}).second) << "twice: " << col << "," << row;
            }
    EXPECT_EQ(static_cast<int>(covered.size()), walls);
    // The coverage checks would also pass with 28 rectangles of one cell each; this bound is what
    // requires merging.
    EXPECT_LE(groups[0].rects.size(), 5u);  // top, bottom, two sides, the step
}

class PhysicsScene : public ::testing::Test {
protected:
    // A member, so the asset root is in place before the test body loads its scene and lasts until
    // the test ends.
    ScopedAssetRoot root{std::string(VB_TEST_DATA) + "/physics"};
};

TEST_F(PhysicsScene, ASceneWithATileMapGetsTaggedWallObjectsAndSetBodies) {
    TestWorld w;
    w.engine.LoadSceneNow("Walled");
    const std::vector<GameObject*> walls = FindGameObjectsWithTag("TileWall2");
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->Layer(), Layers::NameToLayer("Wall"));
    auto* tiles = walls[0]->GetComponent<TileWallCollider2D>();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->Boxes().size(), 4u);  // a ring of walls

    GameObject* crate = FindObjectNamed("Crate");
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(rb->FreezeRotation());
    EXPECT_EQ(rb->Velocity(), (Vec2{1, 0}));
    w.StepSeconds(1.0);
    // One second at velocity 1 ends at 3, so the scene has to place the crate at x = 2.
    EXPECT_NEAR(crate->transform().Position().x, 3.0f, 1e-3f);
    // The query looks at the crate's new place, which shows that the collider travelled with the
    // body.
    EXPECT_EQ(Physics2D::OverlapPoint({3, -2.5f}), crate->GetComponent<Collider2D>());
}

TEST(PhysicsFields, EnumsAndMasksReadByName) {
    TestWorld w;
    Kit k{w};
    GameObject& o = k.Object("O", {0, 0});
    // Added directly, not through Kit::Body, which would set a body type itself.
    Rigidbody2D& rb = o.AddComponent<Rigidbody2D>();
    SceneFile::ApplyFields(rb,
                           {{"bodyType", "Static"},
                            {"constraints", {"FreezePositionX", "FreezeRotation"}},
                            {"collisionDetectionMode", "Continuous"}},
                           "test");
    EXPECT_EQ(rb.BodyType(), RigidbodyType2D::Static);
    EXPECT_EQ(rb.Constraints(), RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    EXPECT_EQ(rb.CollisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    ExpectRefused<SceneError>([&] { SceneFile::ApplyFields(rb, {{"bodyType", "Floaty"}}, "test"); },
                              {"\"Kinematic\""}, "Floaty");

    struct MaskHolder : Component {
        LayerMask mask;
        // The name given here is the key that the JSON below uses to reach the mask.
        void Describe(Fields& f) override { f("mask", mask); }
    };
    auto& holder = o.AddComponent<MaskHolder>();
    SceneFile::ApplyFields(holder, {{"mask", {"Player", "Wall"}}}, "test");
    EXPECT_EQ(holder.mask.value, Layers::GetMask({"Player", "Wall"}));
    // A single name works as well as a list, and it replaces the earlier mask: Player and Wall are
    // gone from what is written below.
    SceneFile::ApplyFields(holder, {{"mask", "Enemy"}}, "test");
    EXPECT_TRUE(holder.mask.Contains(Layers::NameToLayer("Enemy")));
    // Written as a list even though it was read from a plain string.
    EXPECT_EQ(FieldTraits<LayerMask>::Write(holder.mask), Json::array({"Enemy"}));
}

}  // namespace
}  // namespace vb::test
