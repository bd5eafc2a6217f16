// Contacts and trigger areas in the situations the game's objects meet.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsKit.hpp"

namespace vb::test {
namespace {

// Moves its object by its transform every frame, as flying bombs and some
// projectiles do.
class Mover : public Component {
public:
    // In units per second, since OnFrame scales it by the frame's time.
    Vec2 velocity{};
    void OnFrame() override { transform().Translate(velocity * Time::DeltaTime()); }
};

// The name of the object that holds the walls with tag "TileWall2" on layer "Wall". Recorder logs
// names, so this must match what BuildTileWalls gives it, and changes with the legend in MakeMap.
const std::string kWalls = "TileWalls_TileWall2_Wall";

TEST(PhysicsCallbacks, BulletTouchingAWallGetsOneContactAndDisappears) {
    TestWorld w;
    Kit k{w};
    k.Walls(MakeMap({"#####", "#...#", "#####"}));  // floor x 1..4, y -2..-1
    GameObject& bullet = k.Object("Bullet", {1.5f, -1.5f});
    k.Body(bullet).SetVelocity({10, 0});
    k.Circle(bullet, 0.2f);
    Recorder& log = k.Record(bullet);
    log.react = [&](const std::string& what, Collider2D&) {
        // Switching the bullet off inside its own callback is the case under test: the rest of the
        // second must add no further entry to the log.
        if (what == "contact") bullet.SetActive(false);
    };

    w.StepSeconds(1.0);

    EXPECT_EQ(log.log, std::vector<std::string>{"contact " + kWalls});
    EXPECT_FALSE(bullet.ActiveSelf());
    ASSERT_EQ(log.contacts.size(), 1u);
    const Collision2D& c = log.contacts[0];
    EXPECT_TRUE(c.gameObject->CompareTag("TileWall2"));
    EXPECT_NEAR(c.point.x, 4.0f, 0.05f);
    EXPECT_NEAR(c.normal.x, -1.0f, 1e-3f);  // from the wall towards the bullet
    // The other side's velocity less the bullet's own, 0 - 10, as it was before the hit stopped
    // the bullet.
    EXPECT_NEAR(c.relativeVelocity.x, -10.0f, 1e-3f);
    EXPECT_EQ(c.rigidbody, nullptr);
    // With radius 0.2 the centre can get no further than 4 - 0.2 = 3.8.
    EXPECT_LT(bullet.transform().Position().x, 3.85f);
}

TEST(PhysicsCallbacks, ProjectileEnteringAnEnemysTriggerAreaGoesAndTheEnemySeesItLeave) {
    TestWorld w;
    Kit k{w};
    GameObject& cop = k.Object("Cop", {4, 0}, "Enemy");
    cop.SetTag("Cop");
    k.Body(cop);
    k.Box(cop, {2, 2}, true);
    Recorder& copLog = k.Record(cop);
    GameObject& bullet = k.Object("Bullet", {0, 0}, "PlayerBullet");
    bullet.SetTag("PlayerBullet");
    k.Body(bullet).SetVelocity({8, 0});
    k.Circle(bullet, 0.1f);
    Recorder& bulletLog = k.Record(bullet);
    bulletLog.react = [&](const std::string& what, Collider2D& other) {
        // The cop's area begins at x 3, so the bullet is noticed soon after its centre passes 2.9.
        // One step covers 0.16, which keeps it well short of the 3.5 checked below.
        if (what == "enter" && other.gameObject().CompareTag("Cop")) bullet.SetActive(false);
    };

    w.StepSeconds(1.0);

    EXPECT_EQ(bulletLog.log, std::vector<std::string>{"enter Cop"});
    // The bullet has no "exit" because it was inactive by the time the overlap ended; the cop is
    // still active and hears both.
    EXPECT_EQ(copLog.log, (std::vector<std::string>{"enter Bullet", "exit Bullet"}));
    EXPECT_FALSE(bullet.ActiveSelf());
    EXPECT_LT(bullet.transform().Position().x, 3.5f);
}

TEST(PhysicsCallbacks, BombIsKinematicExactlyWhileItsTriggerCrossesALowWall) {
    TestWorld w;
    Kit k{w};
    k.Walls(MakeMap({"........", "...##...", "........"}));  // wall x 3..5, y -2..-1
    GameObject& bomb = k.Object("Bomb", {1, -1.5f});
    Rigidbody2D& rb = k.Body(bomb);
    k.Circle(bomb, 0.3f, true);
    bomb.AddComponent<Mover>().velocity = {3, 0};
    Recorder& log = k.Record(bomb);
    log.react = [&](const std::string& what, Collider2D& other) {
        if (!other.gameObject().CompareTag("TileWall2")) return;
        if (what == "enter") rb.SetBodyType(RigidbodyType2D::Kinematic);
        if (what == "exit") {
            rb.SetBodyType(RigidbodyType2D::Dynamic);
            rb.SetConstraints(RigidbodyConstraints2D::None);
        }
    };

    // A letter is added only when it differs from the last, so "DKD" means exactly two switches.
    // If changing the type inside a handler broke the overlap and began it again, more letters
    // would show up.
    std::string types;  // one letter per change of body type
    for (int frame = 0; frame < 150; ++frame) {
        w.Step();
        const char t = rb.IsKinematic() ? 'K' : 'D';
        if (types.empty() || types.back() != t) types += t;
        const float x = bomb.transform().Position().x;
        // With radius 0.3 the bomb overlaps the wall from x 2.7 to 5.3. The checks keep 0.4 inside
        // that range and 0.3 beyond its end, as the switch waits for a physics step while the bomb
        // moves every frame.
        if (x > 3.1f && x < 4.9f) {
            EXPECT_TRUE(rb.IsKinematic()) << "at x " << x;
        }
        if (x > 5.6f) {
            EXPECT_FALSE(rb.IsKinematic()) << "at x " << x;
        }
    }
    EXPECT_EQ(types, "DKD");
    EXPECT_EQ(log.Count("enter " + kWalls), 1);
    EXPECT_EQ(log.Count("exit " + kWalls), 1);
    // Crossing 2.6 units at speed 3 takes about 0.87 seconds, or some 43 steps, so 10 is a loose
    // lower bound.
    EXPECT_GT(log.Count("stay " + kWalls), 10);
}

struct ZoneFixture {
    // Members are built from top to bottom: the kit needs the world, and everything below needs
    // the kit.
    TestWorld w;
    Kit k{w};
    // The zone has no body, so it counts as static. The player starts at its centre, which makes
    // the overlap begin with the first physics step.
    GameObject& zone = k.Object("Zone", {0, 0});
    Collider2D& zoneArea = k.Box(zone, {4, 4}, true);
    Recorder& zoneLog = k.Record(zone);
    GameObject& player = k.Object("Player", {0, 0}, "Player");
    Rigidbody2D& body = k.Body(player);
    Collider2D& box = k.Box(player);
    Recorder& playerLog = k.Record(player);
};

TEST(PhysicsCallbacks, StayComesOnEveryStepAfterTheEnter) {
    ZoneFixture f;
    f.w.Step(2);  // the first physics step is in the second frame
    EXPECT_EQ(f.zoneLog.log, std::vector<std::string>{"enter Player"});
    EXPECT_EQ(f.playerLog.log, std::vector<std::string>{"enter Zone"});
    // Read after the enter, so that from here on each step must add exactly one "stay", however
    // steps and frames line up.
    const std::uint64_t steps = f.k.world().StepCount();
    f.w.Step(30);
    EXPECT_EQ(f.zoneLog.Count("stay Player"), static_cast<int>(f.k.world().StepCount() - steps));
    EXPECT_EQ(f.zoneLog.CountPrefix("exit"), 0);
    // Only live components hear.
    f.zoneLog.SetEnabled(false);
    f.zoneLog.log.clear();
    f.w.Step(10);
    EXPECT_TRUE(f.zoneLog.log.empty());
    EXPECT_GT(f.playerLog.Count("stay Zone"), 0);
}

TEST(PhysicsCallbacks, SwitchingTheBodyTypeInsideKeepsTheOverlapUntilBothAreStatic) {
    ZoneFixture f;
    f.w.Step(3);
    const struct {
        RigidbodyType2D type;
        std::vector<std::string> after;  // what the zone heard since the last switch, less stays
    } steps[] = {
        {RigidbodyType2D::Kinematic, {}},
        {RigidbodyType2D::Dynamic, {}},
        {RigidbodyType2D::Static, {"exit Player"}},  // two static colliders never meet
        {RigidbodyType2D::Kinematic, {"enter Player"}},
        {RigidbodyType2D::Dynamic, {}},
    };
    for (const auto& s : steps) {
        f.zoneLog.log.clear();
        f.body.SetBodyType(s.type);
        // Four frames are enough for a physics step to run, which is when a changed type would
        // show as an exit or an enter.
        f.w.Step(4);
        std::vector<std::string> heard;
        for (const std::string& e : f.zoneLog.log)
            if (e.rfind("stay", 0) != 0) heard.push_back(e);
        EXPECT_EQ(heard, s.after) << "after turning " << static_cast<int>(s.type);
    }
}

TEST(PhysicsCallbacks, DeactivatingAnObjectInsideEndsItsOverlapAtOnce) {
    ZoneFixture f;
    f.w.Step(5);
    f.zoneLog.log.clear();
    f.playerLog.log.clear();

    f.player.SetActive(false);
    // No step has run since SetActive, so the exit must come from the call itself. The later check
    // of the same list shows that the next step does not report it again.
    EXPECT_EQ(f.zoneLog.log, std::vector<std::string>{"exit Player"});
    EXPECT_TRUE(f.playerLog.log.empty());  // an inactive object hears nothing
    f.w.Step(10);
    EXPECT_EQ(f.zoneLog.log, std::vector<std::string>{"exit Player"});  // nothing left staying

    f.player.SetActive(true);
    f.w.Step(2);
    EXPECT_EQ(f.zoneLog.Count("enter Player"), 1);
}

TEST(PhysicsCallbacks, DestroyingOrDisablingEndsOverlaps) {
    ZoneFixture f;
    // Inside the zone, which reaches 2 units each way, but clear of the player: the circle starts
    // at x 0.7 and the player's box ends at 0.5. The zone therefore keeps two separate overlaps,
    // and ending one must leave the other.
    GameObject& other = f.k.Object("Other", {1, 1});
    f.k.Body(other);
    f.k.Circle(other, 0.3f);
    Recorder& otherLog = f.k.Record(other);
    f.w.Step(5);
    f.zoneLog.log.clear();

    Destroy(f.player);
    EXPECT_TRUE(f.zoneLog.log.empty());  // it goes at the end of the frame
    f.w.Step();
    ASSERT_FALSE(f.zoneLog.log.empty());
    // Only the last entry is compared, because that frame may also have held a step with its
    // "stay" entries.
    EXPECT_EQ(f.zoneLog.log.back(), "exit Player");
    f.zoneLog.log.clear();
    f.w.Step(5);
    EXPECT_EQ(f.zoneLog.Count("stay Player"), 0);
    EXPECT_GT(f.zoneLog.Count("stay Other"), 0);

    otherLog.log.clear();
    f.zoneArea.SetEnabled(false);
    // Disabling the collider, like deactivating the object, ends the overlap within the call. The
    // other side is still active and so hears it.
    EXPECT_EQ(otherLog.log, std::vector<std::string>{"exit Zone"});
    f.w.Step(10);
    EXPECT_EQ(otherLog.log, std::vector<std::string>{"exit Zone"});
}

TEST(PhysicsCallbacks, AColliderDisabledAtDeathIsNoLongerTouched) {
    TestWorld w;
    Kit k{w};
    GameObject& cop = k.Object("Cop", {3, 0}, "Enemy");
    Rigidbody2D& copBody = k.Body(cop);
    Collider2D& copBox = k.Box(cop);
    GameObject& bullet = k.Object("Bullet", {0, 0});
    k.Body(bullet).SetVelocity({6, 0});
    k.Circle(bullet, 0.1f);
    Recorder& log = k.Record(bullet);
    // The first physics step comes in the second frame, so the cop is switched off before the
    // bullet has moved.
    w.Step();

    // The death step: velocity zero, collider off, body kinematic.
    copBody.SetVelocity({});
    copBox.SetEnabled(false);
    copBody.SetBodyType(RigidbodyType2D::Kinematic);
    w.StepSeconds(1.0);

    EXPECT_TRUE(log.log.empty());
    // The cop's box ended at x 3.5. Had it still been solid, the bullet would have been held near
    // 2.4.
    EXPECT_GT(bullet.transform().Position().x, 4.0f);  // flew through
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    EXPECT_EQ(cop.transform().Position(), (Vec2{3, 0}));
}

TEST(PhysicsCallbacks, LayersThatIgnoreEachOtherPassThrough) {
    TestWorld w;
    Kit k{w};
    // Kit::Object puts an object on layer 0 when the layer name gives a negative number, so a
    // misspelt name here would test another pair of layers.
    GameObject& player = k.Object("Player", {3, 0}, "Player");
    k.Body(player, RigidbodyType2D::Static);
    k.Box(player);
    GameObject& bullet = k.Object("Bullet", {0, 0}, "PlayerBullet");
    k.Body(bullet).SetVelocity({6, 0});
    k.Circle(bullet, 0.1f);
    Recorder& log = k.Record(bullet);
    w.StepSeconds(1.0);
    EXPECT_TRUE(log.log.empty());
    EXPECT_GT(bullet.transform().Position().x, 4.0f);
}

TEST(PhysicsCallbacks, ChildCollidersMoveWithTheParentsBodyAndBothObjectsHear) {
    TestWorld w;
    Kit k{w};
    k.Walls(MakeMap({"#####", "#...#", "#####"}));
    GameObject& tank = k.Object("Tank", {1.5f, -1.5f});
    k.Body(tank).SetVelocity({4, 0});
    Recorder& tankLog = k.Record(tank);
    // Made directly rather than by Kit::Object, which takes no parent. The nose has the only
    // collider and the tank the only body, so the tank's log fills through its child.
    GameObject& nose = w.Make("Nose", &tank);
    nose.transform().SetLocalPosition({0.5f, 0});
    k.Box(nose, {0.2f, 0.2f});
    Recorder& noseLog = k.Record(nose);

    w.StepSeconds(1.0);

    EXPECT_EQ(tankLog.log, std::vector<std::string>{"contact " + kWalls});
    EXPECT_EQ(noseLog.log, std::vector<std::string>{"contact " + kWalls});
    // The nose, not the tank's middle, met the wall at x 4.
    EXPECT_NEAR(nose.transform().Position().x, 3.9f, 0.05f);
}

TEST(PhysicsCallbacks, HandlersMayDestroyAndDeactivateBothSides) {
    TestWorld w;
    Kit k{w};
    GameObject& a = k.Object("A", {0, 0});
    k.Body(a).SetVelocity({5, 0});
    k.Box(a);
    GameObject& b = k.Object("B", {3, 0});
    k.Body(b).SetVelocity({-5, 0});
    k.Box(b);
    // A second collider on B means that more than one shape has to go when a handler takes B away
    // in the middle of a callback.
    k.Box(b, {0.5f, 0.5f}, true);
    Recorder& aLog = k.Record(a);
    Recorder& bLog = k.Record(b);
    aLog.react = [&](const std::string&, Collider2D& other) {
        // Destroys the other side and then switches off its own object, while B's handler does the
        // same to itself. Whichever handler runs first, the second must find nothing broken.
        Destroy(other.gameObject());
        a.SetActive(false);
    };
    bLog.react = [&](const std::string&, Collider2D&) { b.SetActive(false); };

    w.StepSeconds(1.0);

    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_EQ(aLog.CountPrefix("contact"), 1);
    EXPECT_EQ(FindObjectNamed("B"), nullptr);
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

}  // namespace
}  // namespace vb::test
