// Every scene of the build, as a player would find it at the start: no body
// starts inside a wall (physics would shove it out), no small pick-up lies in
// one, and every trigger area the player is meant to touch (coins, vests,
// golden bullets, checkpoints, hint zones, ...) can be walked to on the
// navigation mesh from where the player appears, or from where a secret
// passage the player can walk to comes out; and nothing the player stops
// to use (a character to talk to, a puzzle, a panel, the arenas plate) lies
// where an armed camera sees him or a laser's beam touches him. The scene list
// comes from assets/scenes.json, so new floors are checked as they are added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ServicesWorld.hpp"
#include "enemies/ArmedCameraController.hpp"
#include "enemies/LaserGun.hpp"
#include "platform/Math.hpp"
#include "StrictLog.hpp"
#include "platform/Assets.hpp"
#include "platform/Layers.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CapsuleCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "session/InteractionArea.hpp"
#include "platform/physics/TileWallCollider2D.hpp"
#include "world/doors/SecretDoor1ComputersRoom.hpp"
#include "session/GameController.hpp"

namespace vb::test {
namespace {

// The scenes of the build, and the _PC and _Mobile overlays of any base name listed.
std::vector<std::string> BuildScenes() {
    std::vector<std::string> names;
    const auto add = [&](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            Assets::Exists("scenes/" + name + ".json"))
            names.push_back(name);
    };
    for (const Json& name : Assets::ReadJson("scenes.json").at("scenes")) {
        add(name.get<std::string>());
        add(name.get<std::string>() + "_PC");
        add(name.get<std::string>() + "_Mobile");
    }
    return names;
}

// How far a shape must reach into a wall to count as inside it: resting
// against one is fine.
constexpr float kDepth = 0.05f;
constexpr float kGrid = 0.05f;
// Trigger areas up to this size are pick-ups, drawn where they lie; larger
// ones (zones, doorways) may run into walls.
constexpr float kPickupSize = 2.0f;

// Half the size of a box that holds the collider, around its object.
float Reach(const Collider2D& c) {
    const Vec2 s = c.gameObject().transform().LossyScale();
    const float scale = std::max(std::abs(s.x), std::abs(s.y));
    const float offset = c.Offset().Length() * scale;
    if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&c))
        return offset + circle->Radius() * scale;
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&c))
        return offset + box->Size().Length() * 0.5f * scale;
    if (const auto* capsule = dynamic_cast<const CapsuleCollider2D*>(&c))
        return offset + capsule->Size().Length() * 0.5f * scale;
    return offset + 3.0f;
}

bool SolidStaticAt(Vec2 p) {
    for (const Collider2D* c : Physics2D::OverlapPointAll(p, Physics2D::kAllLayers))
        if (!c->IsTrigger() && !c->AttachedRigidbody()) return true;
    return false;
}

// A point at least kDepth inside the collider that lies in a static solid one, if any.
std::optional<Vec2> InsideAWall(const Collider2D& c) {
    const Vec2 at = c.gameObject().transform().Position();
    const float reach = Reach(c);
    for (float y = -reach; y <= reach; y += kGrid)
        for (float x = -reach; x <= reach; x += kGrid) {
            const Vec2 p = at + Vec2{x, y};
            const bool deep = c.OverlapPoint(p) && c.OverlapPoint(p + Vec2{kDepth, 0}) &&
                              c.OverlapPoint(p - Vec2{kDepth, 0}) &&
                              c.OverlapPoint(p + Vec2{0, kDepth}) &&
                              c.OverlapPoint(p - Vec2{0, kDepth});
            if (deep && SolidStaticAt(p)) return p;
        }
    return std::nullopt;
}

std::string Where(Vec2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

bool OnThePlayer(const Collider2D& c, const GameObject* player) {
    for (const GameObject* o = &c.gameObject(); o; o = o->Parent())
        if (o == player) return true;
    return false;
}

class LevelLayout : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        world.w.engine.LoadSceneNow(GetParam());
        Physics2D::SyncTransforms();
    }

    std::vector<Collider2D*> Live() { return FindObjectsOfType<Collider2D>(); }

    // Bodies are checked before the first physics step, which would move them.
    void CheckBodiesClearOfWalls() {
        for (const Collider2D* c : Live()) {
            const Rigidbody2D* body = c->AttachedRigidbody();
            if (c->IsTrigger() || !body || !c->IsSimulated()) continue;
            if (const auto p = InsideAWall(*c))
                ADD_FAILURE() << GetParam() << ": \"" << c->gameObject().Path()
                              << "\" starts inside a wall at " << Where(*p);
        }
    }

    ServicesWorld world{"layout"};
};

TEST_P(LevelLayout, NoBodyStartsInsideAWall) {
    CheckBodiesClearOfWalls();
}

// Bombs fly over the low walls, which say so by their tag ("TileWall2") and
// a trigger area round them; the solid walls stop them and carry no such tag.
TEST_P(LevelLayout, OnlyTheLowWallsAreTaggedForBombsAndEachHasItsTriggerArea) {
    std::vector<const Collider2D*> low, areas;
    for (const Collider2D* c : Live()) {
        if (!c->gameObject().CompareTag("TileWall2")) continue;
        (c->IsTrigger() ? areas : low).push_back(c);
        if (c->IsTrigger()) continue;
        EXPECT_NE(Layers::LayerToName(c->gameObject().Layer()), "Wall")
            << GetParam() << ": \"" << c->gameObject().Path()
            << "\" is a solid wall tagged for bombs to cross";
    }
    for (const Collider2D* wall : low) {
        const auto* tiles = dynamic_cast<const TileWallCollider2D*>(wall);
        ASSERT_NE(tiles, nullptr) << wall->gameObject().Path();
        for (const TileWallCollider2D::Box& box : tiles->Boxes()) {
            for (const Vec2 corner : {box.center - box.size * 0.5f, box.center + box.size * 0.5f}) {
                EXPECT_TRUE(std::any_of(areas.begin(), areas.end(),
                                        [&](const Collider2D* a) { return a->OverlapPoint(corner); }))
                    << GetParam() << ": the low wall at " << Where(box.center)
                    << " has no trigger area round it";
            }
        }
    }
}

TEST_P(LevelLayout, EveryPickupLiesClearOfWallsAndCanBeWalkedTo) {
    GameObject* player = FindWithTag("Player");
    if (!player) GTEST_SKIP() << GetParam() << " has no player";
    const NavMeshData* mesh = world.w.engine.GetSystem<Navigation>().Mesh();
    ASSERT_NE(mesh, nullptr) << GetParam() << " has a player but no navigation mesh";
    const Vec2 spawn = player->transform().Position();
    Vec2 start{};
    ASSERT_TRUE(mesh->SamplePosition(spawn, 0.5f, start))
        << GetParam() << ": the player appears off the navigation mesh at " << Where(spawn);
    std::vector<Collider2D*> playerShapes;
    for (Collider2D* c : Live())
        if (OnThePlayer(*c, player) && !c->IsTrigger()) playerShapes.push_back(c);
    ASSERT_FALSE(playerShapes.empty());

    // Where the player can be: the spawn, and the far side of every secret
    // passage whose door can be walked to from there.
    std::vector<Vec2> starts{start};
    const auto walkable = [&](Vec2 from, Vec2 to) {
        bool partial = false;
        const std::vector<Vec2> path = mesh->CalculatePath(from, to, &partial);
        return !path.empty() && !partial;
    };
    for (const SecretDoor1ComputersRoom* door : FindObjectsOfType<SecretDoor1ComputersRoom>()) {
        Vec2 near{}, arrival{};
        if (mesh->SamplePosition(door->transform().Position(), 1.5f, near) &&
            walkable(start, near) &&
            mesh->SamplePosition({door->nextPositionX, door->nextPositionY}, 0.5f, arrival))
            starts.push_back(arrival);
    }

    int checked = 0;
    for (Collider2D* c : Live()) {
        // The low walls' trigger areas are walls, not things to pick up.
        if (!c->IsTrigger() || c->AttachedRigidbody() || !c->IsSimulated() ||
            OnThePlayer(*c, player) || dynamic_cast<const TileWallCollider2D*>(c))
            continue;
        ++checked;
        const std::string name = GetParam() + ": \"" + c->gameObject().Path() + "\"";
        const Vec2 at = c->gameObject().transform().Position();
        if (Reach(*c) <= kPickupSize * 0.75f)
            if (const auto p = InsideAWall(*c))
                ADD_FAILURE() << name << " runs into a wall at " << Where(*p);

        Vec2 target{};
        if (!mesh->SamplePosition(at, Reach(*c) + 1.0f, target)) {
            ADD_FAILURE() << name << " at " << Where(at) << " is off the navigation mesh";
            continue;
        }
        // Stand the player on that spot: it must touch the area from there.
        player->transform().SetPosition(target);
        Physics2D::SyncTransforms();
        const bool touches = std::any_of(playerShapes.begin(), playerShapes.end(),
                                         [&](const Collider2D* s) { return s->IsTouching(*c); });
        EXPECT_TRUE(touches) << name << " at " << Where(at)
                             << " cannot be touched from the mesh, nearest " << Where(target);
        EXPECT_TRUE(std::any_of(starts.begin(), starts.end(),
                                [&](Vec2 from) { return walkable(from, target); }))
            << name << " at " << Where(at) << " cannot be walked to from the spawn "
            << Where(spawn) << " or through a secret passage";
    }
    player->transform().SetPosition(spawn);
    Physics2D::SyncTransforms();
    RecordProperty("areas", checked);
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float along = Vec2::Dot(ab, ab) > 0 ? std::clamp(Vec2::Dot(p - a, ab) / Vec2::Dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * along)).Length();
}

// A beam as its gun casts it: from the gun along its right axis to the first
// thing it meets, or its full length.
std::pair<Vec2, Vec2> Beam(const LaserGun& gun) {
    const Vec2 from = gun.transform().Position();
    const float a = gun.transform().Rotation() * kDeg2Rad;
    const Vec2 way{std::cos(a), std::sin(a)};
    const RaycastHit2D hit = Physics2D::Raycast(from, way);
    return {from, from + way * (hit ? hit.distance : gun.maxLength)};
}

// Talking, a puzzle or a panel keeps the player still, some of them with the
// clock running: none may stand where a trap reaches him. Every spot of each
// area, widened by the player's own size, keeps clear of every armed camera's
// ring and of every laser's beam, whether the floor has the lasers on or off.
TEST_P(LevelLayout, NothingThePlayerStopsToUseLiesInATrapsReach) {
    GameObject* player = FindWithTag("Player");
    if (!player) GTEST_SKIP() << GetParam() << " has no player";
    float body = 0.0f;
    for (Collider2D* c : Live())
        if (OnThePlayer(*c, player) && !c->IsTrigger()) body = std::max(body, Reach(*c));
    struct Ring {
        std::string name;
        Vec2 at;
        float radius;
    };
    std::vector<Ring> rings;
    for (ArmedCameraController* camera : world.w.engine.AllComponents<ArmedCameraController>())
        if (const auto* ring = camera->GetComponent<CircleCollider2D>())
            rings.push_back({camera->gameObject().Path(), camera->transform().Position(),
                             ring->Radius() * camera->transform().LossyScale().x});
    std::vector<std::pair<std::string, std::pair<Vec2, Vec2>>> beams;
    for (LaserGun* gun : world.w.engine.AllComponents<LaserGun>())
        beams.emplace_back(gun->gameObject().Path(), Beam(*gun));

    int checked = 0;
    for (InteractionArea* use : world.w.engine.AllComponents<InteractionArea>()) {
        for (const Collider2D* area : use->gameObject().GetComponents<Collider2D>()) {
            if (!area->IsTrigger()) continue;
            ++checked;
            const std::string name = GetParam() + ": \"" + use->gameObject().Path() + "\"";
            const Vec2 at = area->gameObject().transform().Position();
            const float reach = Reach(*area);
            std::vector<std::string> faults;
            for (float y = -reach; y <= reach && faults.empty(); y += 0.1f)
                for (float x = -reach; x <= reach && faults.empty(); x += 0.1f) {
                    const Vec2 p = at + Vec2{x, y};
                    if (!area->OverlapPoint(p)) continue;
                    for (const Ring& r : rings)
                        if ((p - r.at).Length() < r.radius + body)
                            faults.push_back("is inside the ring of \"" + r.name + "\" at " + Where(p));
                    for (const auto& [gun, beam] : beams)
                        if (DistanceToSegment(p, beam.first, beam.second) < body)
                            faults.push_back("is crossed by the beam of \"" + gun + "\" at " + Where(p));
                }
            for (const std::string& fault : faults) ADD_FAILURE() << name << " " << fault;
        }
    }
    RecordProperty("areas", checked);
}

// A saved spawn far outside the floor (an edited save) starts the player at the floor's own
// spawn, which lies on its navigation mesh, and says so once.
TEST_P(LevelLayout, ASpawnOutsideTheFloorStartsThePlayerAtTheFloorsSpawn) {
    if (!GameController::Instance()) GTEST_SKIP() << GetParam() << " has no level session";
    world.Save().lastChackPointPos = {99999.0f, 99999.0f};
    std::vector<std::string> warnings;
    {
        const CapturedLog log;
        world.w.engine.LoadSceneNow(GetParam());
        world.w.Step();
        warnings = log.Lines(LogLevel::Warning);
    }
    const GameObject* player = FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const Vec2 spawn = GameController::Instance()->floorSpawn;
    EXPECT_LT(Vec2::Distance(player->transform().Position(), spawn), 0.01f)
        << Where(player->transform().Position());
    const NavMeshData* mesh = world.w.engine.GetSystem<Navigation>().Mesh();
    ASSERT_NE(mesh, nullptr);
    Vec2 onMesh{};
    EXPECT_TRUE(mesh->SamplePosition(spawn, 0.5f, onMesh))
        << GetParam() << ": the floor's spawn " << Where(spawn) << " is off the navigation mesh";
    std::erase_if(warnings, [](const std::string& w) {
        return w.find("lies outside this floor") == std::string::npos;
    });
    EXPECT_EQ(warnings.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LevelLayout, ::testing::ValuesIn(BuildScenes()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace vb::test
